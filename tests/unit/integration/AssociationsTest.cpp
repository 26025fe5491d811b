/*
 * Runs RegisterAssociations against the real HKEY_CLASSES_ROOT and reads the outcome back. The
 * fixture resets the shared installation state, Add puts an entry into the script, and some tests
 * first seed keys with SetClassesText. After the call, ClassesText shows what the registry holds,
 * while the failure summary, the association record and the temporary log show what was reported.
 * TearDown deletes the keys again.
 */
#include "integration/Associations.h"

#include "core/BlockFile.h"
#include "core/Win32.h"
#include "integration/AssociationRecord.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"
#include "session/StringTable.h"
#include "session/TemporaryLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr const wchar_t* kAbsent = L"<absent>";

// An empty name reads the key's default value. A missing key, a missing value, a type other than
// REG_SZ and data too long for the buffer all give kAbsent, so a value that exists but is empty
// stays distinct from one that is not there.
std::wstring ClassesText(const std::wstring& subKey, const wchar_t* name = L"")
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return kAbsent;
    wchar_t data[512];
    DWORD size = sizeof(data);
    DWORD type = REG_NONE;
    LONG status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return kAbsent;
    // The size is in bytes and includes the terminating null: "open" takes 10 bytes, and 10 / 2 -
    // 1 gives 4 characters.
    return std::wstring(data, size / sizeof(wchar_t) - 1);
}

// A null name creates the key without setting a value, which differs from storing an empty string.
// The function returns void because ASSERT_EQ leaves it with a plain return.
void SetClassesText(const std::wstring& subKey, const wchar_t* name, const std::wstring& value)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    if (name)
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

// Each wide character is cut to one char, so this suits ASCII text only.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

std::string TemporaryLogText()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    wchar_t path[MAX_PATH];
    // The 0 lets the system choose a unique name and create the file at once, so tests running
    // side by side do not share it.
    GetTempFileNameW(folder, L"pal", 0, path);
    String copyPath(path);
    {
        // The inner scope ends the life of copy before the file is opened again for reading.
        BlockFile copy;
        EXPECT_EQ(copy.Open(copyPath, BlockFile::CreateOrTruncate | BlockFile::WideName), 0);
        CopyTemporaryLogTo(copy);
    }
    BlockFile read;
    String text;
    read.Open(copyPath, BlockFile::OpenExisting | BlockFile::WideName);
    read.ReadAll(text);
    read.Close();
    DeleteFileW(path);
    return std::string(text.Data(), text.Length());
}

// Each test has extensions and types of its own: CTest runs them side by
// side in one prefix.
class AssociationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's own name goes into its keys: EntryOfAnotherLanguageIsSkipped works on
        // ".palisade-EntryOfAnotherLanguageIsSkipped".
        const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        suffix_ = std::string(name);
        extension_ = L".palisade-" + std::wstring(suffix_.begin(), suffix_.end());
        typeName_ = L"Palisade." + std::wstring(suffix_.begin(), suffix_.end());
        otherType_ = typeName_ + L".Other";
        Installation().script = format::Script{};
        Installation().productFlags2 = 0;
        // The backslash and the tab are there on purpose: the backup value is expected under
        // "PalisadeNotes Backup", so both characters must drop out of the name.
        Installation().productNameW.AssignW(L"Palisade\\Notes\t");
        Sequence().installDir.AssignW(L"C:\\Palisade\\Notes");
        ClearFailureSummary();
        ClearAssociationRecord();
    }
    void TearDown() override
    {
        // Subkeys go along with their key. A key that the test did not create only makes the call
        // return an error, which is ignored here.
        for (const std::wstring& key : {extension_, typeName_, otherType_})
            RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
        ClearFailureSummary();
        ClearAssociationRecord();
    }

    // Appends an entry and returns a reference to it, so that a test can change single fields
    // before registering. Use the reference before the next Add, which may move the entries.
    format::FileAssociationEntry& Add(int kind, const std::wstring& typeName, const char* verb = "open")
    {
        format::FileAssociationEntry entry;
        entry.kind = kind;
        // The script holds the extension without its dot, while the registry key and the record
        // carry it.
        entry.extension = Narrow(extension_.substr(1));
        entry.typeName = Narrow(typeName);
        entry.description = "Palisade notes";
        entry.verb = verb;
        entry.verbLabel = "&Open with Notes";
        entry.command = "\"%InstallDir%\\notes.exe\" \"%1\"";
        Installation().script.fileAssociations.push_back(entry);
        return Installation().script.fileAssociations.back();
    }

    std::string Summary() const { return FailureSummary().Data(); }
    std::string Ext() const { return Narrow(extension_); }

    static constexpr const wchar_t* kBackup = L"PalisadeNotes Backup";
    // This is the entry's command after %InstallDir% has been replaced by the folder from SetUp.
    // The "%1" must come through untouched, since the shell fills it in when a file is opened.
    const std::wstring command_ = L"\"C:\\Palisade\\Notes\\notes.exe\" \"%1\"";
    std::string suffix_;
    std::wstring extension_;
    std::wstring typeName_;
    std::wstring otherType_;
};

TEST_F(AssociationsTest, NewTypeGetsEveryKeyItsRecordLineAndLogLine)
{
    Add(1, typeName_).icon = "notes.exe,0";
    ASSERT_TRUE(OpenTemporaryLog());
    RegisterAssociations(false);

    EXPECT_EQ(ClassesText(extension_), typeName_);
    // The value is named after the type and its data is empty, so "" means present here and
    // kAbsent would mean missing.
    EXPECT_EQ(ClassesText(extension_ + L"\\OpenWithProgids", typeName_.c_str()), L"");
    EXPECT_EQ(ClassesText(typeName_), L"Palisade notes");
    // The entry's icon is relative, "notes.exe,0", and is stored with the installation folder in
    // front.
    EXPECT_EQ(ClassesText(typeName_ + L"\\DefaultIcon"), L"C:\\Palisade\\Notes\\notes.exe,0");
    EXPECT_EQ(ClassesText(typeName_ + L"\\shell"), L"open");
    EXPECT_EQ(ClassesText(typeName_ + L"\\shell\\open"), L"&Open with Notes");
    EXPECT_EQ(ClassesText(typeName_ + L"\\shell\\open\\command"), command_);
    EXPECT_EQ(ClassesText(extension_, kBackup), kAbsent);

    EXPECT_EQ(Summary(), "");
    // A record line has four fields joined by "~!~": extension, type, verb and icon. The icon
    // stands as the script gave it, not as the full path written to the registry.
    EXPECT_EQ(std::string(AssociationRecordText().Data()),
              Ext() + "~!~" + Narrow(typeName_) + "~!~open~!~notes.exe,0\r\n");
    EXPECT_NE(TemporaryLogText().find("Associated " + Ext() + " with " + Narrow(command_) + "\r\n"),
              std::string::npos);
    DiscardTemporaryLog();
}

TEST_F(AssociationsTest, ReplacedDefaultIsBackedUpOnceAndARerunKeepsTheBackup)
{
    // The extension starts out owned by another type, and the type's open command already has a
    // value, so both of them need a backup.
    SetClassesText(extension_, L"", otherType_);
    SetClassesText(typeName_ + L"\\shell\\open\\command", L"", L"old.exe \"%1\"");
    Add(0, typeName_);
    RegisterAssociations(false);
    EXPECT_EQ(ClassesText(extension_), typeName_);
    EXPECT_EQ(ClassesText(extension_, kBackup), otherType_);
    EXPECT_EQ(ClassesText(typeName_ + L"\\shell\\open\\command", kBackup), L"old.exe \"%1\"");
    EXPECT_EQ(ClassesText(typeName_ + L"\\shell"), kAbsent);

    // By now the current default is the new type itself. Backing it up again would overwrite
    // otherType_, and the original owner would be lost.
    RegisterAssociations(false);
    EXPECT_EQ(ClassesText(extension_), typeName_);
    EXPECT_EQ(ClassesText(extension_, kBackup), otherType_);
    EXPECT_EQ(ClassesText(typeName_ + L"\\shell\\open\\command", kBackup), L"old.exe \"%1\"");
    EXPECT_EQ(Summary(), "");
}

TEST_F(AssociationsTest, OpenWithEntryNeverChangesTheExtensionsDefault)
{
    SetClassesText(extension_, L"", otherType_);
    // Kind 2 offers the type through OpenWithProgids and writes its command, but leaves the
    // extension's default alone, so there is nothing to back up.
    Add(2, typeName_, "edit");
    RegisterAssociations(false);
    EXPECT_EQ(ClassesText(extension_), otherType_);
    EXPECT_EQ(ClassesText(extension_, kBackup), kAbsent);
    EXPECT_EQ(ClassesText(extension_ + L"\\OpenWithProgids", typeName_.c_str()), L"");
    EXPECT_EQ(ClassesText(typeName_ + L"\\shell\\edit\\command"), command_);
}

TEST_F(AssociationsTest, EmptyTypeNameOnAnExtensionWithoutTypeFailsWithNoLabel)
{
    // The null name creates the extension's key without a default value: the key can be opened but
    // names no type. The next test has no key at all and expects a different reason in the
    // summary.
    SetClassesText(extension_, nullptr, L"");
    Add(0, L"");
    RegisterAssociations(false);
    EXPECT_EQ(Summary(), "Association failed/no label:  \"" + Ext() + "\".\r\n\r\n");
    EXPECT_EQ(ClassesText(extension_), kAbsent);
    // The failed entry must leave no trace, neither a subkey under the extension nor a line in the
    // record.
    EXPECT_EQ(ClassesText(extension_ + L"\\OpenWithProgids"), kAbsent);
    EXPECT_TRUE(AssociationRecordText().IsEmpty());
}

TEST_F(AssociationsTest, EmptyTypeNameOnAMissingExtensionFailsWithKeyInaccessible)
{
    Add(0, L"");
    RegisterAssociations(false);
    EXPECT_EQ(Summary(), "Association failed/key inaccessible:  \"" + Ext() + "\".\r\n\r\n");
    EXPECT_EQ(ClassesText(extension_), kAbsent);
}

TEST_F(AssociationsTest, EmptyTypeNameExtendsTheCurrentTypeWithoutItsDescription)
{
    SetClassesText(extension_, L"", otherType_);
    SetClassesText(otherType_, L"", L"Their description");
    // With an empty type name the entry attaches its verb to the type that the extension already
    // has. That type belongs to someone else, so its description must survive.
    Add(0, L"", "print");
    RegisterAssociations(false);
    EXPECT_EQ(ClassesText(extension_), otherType_);
    EXPECT_EQ(ClassesText(otherType_), L"Their description");
    EXPECT_EQ(ClassesText(otherType_ + L"\\shell\\print\\command"), command_);
    EXPECT_EQ(Summary(), "");
    // The record names the type actually used, not the empty name from the script. The last field
    // is empty because the entry has no icon.
    EXPECT_EQ(std::string(AssociationRecordText().Data()),
              Ext() + "~!~" + Narrow(otherType_) + "~!~print~!~\r\n");
}

TEST_F(AssociationsTest, NameWithBangIsTheFallbackForAnExtensionWithoutType)
{
    // The mark at the end makes the name a fallback and is not part of the type written. Without
    // an owner the extension gets typeName_; with one, as in the second half, the verb goes to
    // that owner.
    Add(0, typeName_ + L"!");
    RegisterAssociations(false);
    EXPECT_EQ(ClassesText(extension_), typeName_);
    EXPECT_EQ(ClassesText(typeName_), L"Palisade notes");
    EXPECT_EQ(ClassesText(typeName_ + L"\\shell\\open\\command"), command_);

    // Deleting the type left by the first run lets the last check prove that the second run does
    // not create it again.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, typeName_.c_str());
    SetClassesText(extension_, L"", otherType_);
    RegisterAssociations(false);
    EXPECT_EQ(ClassesText(extension_), otherType_);
    EXPECT_EQ(ClassesText(otherType_ + L"\\shell\\open\\command"), command_);
    EXPECT_EQ(ClassesText(typeName_), kAbsent);
}

TEST_F(AssociationsTest, EntryOfAnotherLanguageIsSkipped)
{
    // English, at index 1, is the language in force: the same entry is skipped while marked
    // Deutsch and registered once marked English.
    ResetStringTable(2, 1);
    SetLanguageName(0, String(L"Deutsch"));
    SetLanguageName(1, String(L"English"));
    FinishStringTable();
    Add(0, typeName_).language = u"Deutsch";
    RegisterAssociations(false);
    EXPECT_EQ(ClassesText(extension_), kAbsent);
    Installation().script.fileAssociations.back().language = u"English";
    RegisterAssociations(false);
    EXPECT_EQ(ClassesText(extension_), typeName_);
}

TEST_F(AssociationsTest, StepIsSkippedOnRemovableMediaOnlyWithItsFlag)
{
    Add(0, typeName_);
    // With true passed, bit 17 of the flags skips the whole step. Bit 15 alone, with the same
    // argument, does not.
    Installation().productFlags2 = 1u << 17;
    RegisterAssociations(true);
    EXPECT_EQ(ClassesText(extension_), kAbsent);
    Installation().productFlags2 = 1u << 15;
    RegisterAssociations(true);
    EXPECT_EQ(ClassesText(extension_), typeName_);
}

}  // namespace
