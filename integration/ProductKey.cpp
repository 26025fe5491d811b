/*
 * Creates one key path below the user hives and then below HKEY_LOCAL_MACHINE. The outcome of the
 * user hives is not looked at; the machine key alone decides the return value.
 */
#include "integration/ProductKey.h"

#include "core/FileErrors.h"
#include "core/Paths.h"
#include "core/RegistryKey.h"
#include "integration/UserHives.h"
#include "session/InstallLog.h"

bool CreateProductKey(const String& name, REGSAM access)
{
    String subPath(L"Software\\");
    subPath.Append(WidePath(name));
    CreateKeyInEveryUserHive(subPath.DataW(), access);

    RegistryKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, subPath.DataW(), 0, access) != RegistryFailed)
        return true;
    const DWORD error = GetLastError();
    // With no system error set there is nothing to report, so the caller gets false without an
    // entry in the failure summary.
    if (error != 0) {
        String text;
        text.AppendAll("Error creating registry keys at \\Software\\", name.Data(), "\r\nCode ",
                       String::FromInt(static_cast<int>(error)).Data(), ": ", SystemErrorText(error).Data(),
                       "\r\n\r\n", nullptr);
        AddFailureText(text.Data());
    }
    return false;
}
