// The one way Windows code of this system reaches the Windows API.
// The generic A/W macros below share names with operations of our own types,
// so they are removed; call the explicit ...W or ...A functions instead.
#pragma once

#include <windows.h>

#undef CopyFile
#undef CreateDirectory
#undef CreateFile
#undef DeleteFile
#undef FindFirstFile
#undef FindNextFile
#undef GetCurrentDirectory
#undef GetFileAttributes
#undef GetFileAttributesEx
#undef GetFullPathName
#undef GetLongPathName
#undef GetModuleFileName
#undef GetShortPathName
#undef GetTempFileName
#undef GetTempPath
#undef MoveFile
#undef MoveFileEx
#undef RemoveDirectory
#undef ReplaceFile
#undef SetCurrentDirectory
#undef SetFileAttributes
