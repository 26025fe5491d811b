/*
 * Exercises BlockFile against real files, a message-mode pipe and a handle held by another thread,
 * and compares returned codes, stored error texts and file contents. The fixture supplies a folder
 * in which In() builds paths, WriteFixture() prepares contents and ReadFixture() checks them from
 * outside the object under test. Failures of Open show up as a numeric code, failures of reads and
 * writes as false or 0 plus a text from LastErrorText(). Several tests open one BlockFile
 * repeatedly without closing it, so they also depend on Open replacing the earlier file. The
 * sharing tests depend on real delays, so their hold times must fit the retry times of BlockFile.
 */
#include "core/BlockFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/Fatal.h"
#include "core/FileErrors.h"
#include "core/FileOperations.h"
#include "core/SystemFolders.h"
#include "core/Win32.h"
#include "tests/unit/core/TestFolder.h"

namespace {

// WideName belongs here because the paths built by In() are UTF-16; without it a name is read by
// the narrow marker convention tested further down.
constexpr unsigned kReadOnlyAccess = BlockFile::OpenExisting | BlockFile::NoWrite | BlockFile::WideName;
constexpr unsigned kWideCreate = BlockFile::CreateOrTruncate | BlockFile::WideName;

class BlockFileTest : public TestFolder {};

TEST(FileErrorTextTest, GivesTheTextOfEveryCode)
{
    // The position in this table is the error code, so a text inserted in the middle shifts the
    // codes after it. Index 0 is success and index 21 the missing drive.
    const char* const expected[] = {
        "Success.",
        "An unknown error occurred.",
        "The filename is invalid.",
        "The file was not found.",
        "The directory does not exist.",
        "The file is locked by another application.",
        "Failed to read the file into memory.",
        "Failed to write data to the file.",
        "Too many files are already open.",
        "An invalid parameter was used.",
        "The file already exists.",
        "Too many indexed files exist.",
        "Access denied.",
        "The file's Read-Only attribute is set.",
        "The file's contents are corrupted.",
        "Deletion failed.",
        "The file is too large to load into memory.",
        "Aborted by the user.",
        "Failed to create the directory.",
        "The network path is not valid.",
        "The device is not ready (usually because no disk is inserted).",
        "The drive does not exist.",
    };
    // The bound repeats the length of the table. A new code needs a new text, a higher bound here
    // and a higher first unknown code below.
    for (int code = 0; code < 22; ++code) {
        EXPECT_STREQ(FileErrorText(code), expected[code]) << "code " << code;
        // Widening char by char is correct because the texts are plain ASCII.
        std::string wide(expected[code]);
        EXPECT_EQ(Std(FileErrorTextW(code)), std::wstring(wide.begin(), wide.end())) << "code " << code;
    }
    // Codes on both sides of the range 0 to 21 fall back to the text of code 1 instead of indexing
    // outside a table.
    EXPECT_STREQ(FileErrorText(22), "An unknown error occurred.");
    EXPECT_STREQ(FileErrorText(-1), "An unknown error occurred.");
}

TEST(SystemErrorTextTest, HasTwoFixedTextsAndTrimsTheSystemsOwn)
{
    EXPECT_TRUE(SystemErrorText(0).IsEmpty());
    EXPECT_EQ(StdNarrow(SystemErrorText(1124)), "Unknown");
    EXPECT_EQ(StdNarrow(SystemErrorText(86)), "Incorrect password.");
    EXPECT_EQ(Std(SystemErrorTextW(86)), L"Incorrect password.");
    // The wording of a system message depends on the language of Windows, so the checks cover its
    // ending and not its content.
    String text = SystemErrorTextW(ERROR_FILE_NOT_FOUND);
    // This has to stop the test, because an empty text would make the index below -1.
    ASSERT_FALSE(text.IsEmpty());
    wchar_t last = text.AtW(text.LengthW() - 1);
    EXPECT_TRUE(last != L'\n' && last != L'\r' && last != L' ') << "trailing blank kept";
    // Looking up a text must leave the thread's last error alone, so that callers can still query
    // it afterwards. 1234 is a marker that differs from the code being looked up.
    SetLastError(1234);
    SystemErrorText(ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetLastError(), 1234u);
}

TEST_F(BlockFileTest, EmptyNameIsInvalid)
{
    BlockFile file;
    int code = file.Open(String(), BlockFile::OpenExisting);
    EXPECT_EQ(code, FileInvalidName);
    EXPECT_STREQ(FileErrorText(code), "The filename is invalid.");
}

TEST_F(BlockFileTest, AbsentDriveGives21)
{
    // Zero means that no letter is free; the test then fails here instead of building a path from
    // a null character.
    wchar_t letter = AbsentDriveLetter();
    ASSERT_NE(letter, 0) << "every drive letter is in use";
    // The second path also lacks its folder, yet the missing drive has to win over
    // FileDirectoryMissing.
    const std::wstring paths[] = {std::wstring(1, letter) + L":\\file.txt",
                                  std::wstring(1, letter) + L":\\folder\\file.txt"};
    for (const std::wstring& path : paths) {
        BlockFile file;
        EXPECT_EQ(file.Open(String(path.c_str()), BlockFile::OpenExisting | BlockFile::WideName),
                  FileNoSuchDrive)
            << std::string(path.begin(), path.end());
    }
}

TEST_F(BlockFileTest, ReadOnlyFileOpenedForWritingGives13)
{
    String path = In(L"locked.txt");
    WriteFixture(path, "data");
    ASSERT_TRUE(SetFileAttributesW(path.DataW(), FILE_ATTRIBUTE_READONLY));
    BlockFile file;
    // The same file gives two results: asking for write access reports the Read-Only attribute as
    // code 13, not as the general "Access denied." of code 12, while read-only access succeeds.
    EXPECT_EQ(file.Open(path, BlockFile::OpenExisting | BlockFile::WideName), FileReadOnly);
    EXPECT_EQ(file.Open(path, kReadOnlyAccess), FileOk);
    file.Close();
    // Windows refuses to delete a file with the read-only attribute, so it is cleared before the
    // test folder is removed.
    SetFileAttributesW(path.DataW(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(BlockFileTest, MapsMissingFilesFoldersAndExistingNames)
{
    WriteFixture(In(L"present.txt"), "x");
    BlockFile file;
    EXPECT_EQ(file.Open(In(L"absent.txt"), kReadOnlyAccess), FileNotFound);
    // A missing parent folder is told apart from a missing file in an existing folder, which the
    // line above covers.
    EXPECT_EQ(file.Open(In(L"absent\\file.txt"), kReadOnlyAccess), FileDirectoryMissing);
    EXPECT_EQ(file.Open(In(L"present.txt"), BlockFile::CreateNew | BlockFile::WideName), FileAlreadyExists);
    // Windows forbids < and > in file names, so even a creating open fails here.
    EXPECT_EQ(file.Open(In(L"bad<name>.txt"), kWideCreate), FileInvalidName);
}

TEST_F(BlockFileTest, CreationModes)
{
    String path = In(L"modes.txt");
    BlockFile file;
    EXPECT_EQ(file.Open(path, BlockFile::OpenExisting | BlockFile::WideName), FileNotFound);
    ASSERT_EQ(file.Open(path, BlockFile::OpenOrCreate | BlockFile::WideName), FileOk);
    ASSERT_TRUE(file.Write("abc", 3));
    // The object still has the file open from the step before, so Open must deal with that itself.
    // Size 3 then shows that OpenOrCreate keeps existing contents.
    ASSERT_EQ(file.Open(path, BlockFile::OpenOrCreate | BlockFile::WideName), FileOk);
    EXPECT_EQ(file.Size(), 3);
    // The same file goes from 3 bytes to 0, which sets CreateOrTruncate apart from OpenOrCreate.
    ASSERT_EQ(file.Open(path, kWideCreate), FileOk);
    EXPECT_EQ(file.Size(), 0);
    file.Close();
}

TEST_F(BlockFileTest, NarrowNamesFollowTheMarkerConvention)
{
    String wide = In(L"\u00fcber-\u4e2d.txt");
    // A leading | marks the rest of a narrow name as UTF-8. The open below passes no WideName, so
    // the marker alone selects the decoding.
    String narrow("|");
    String utf8;
    String::WideToMulti(wide.DataW(), wide.LengthW(), utf8, CP_UTF8);
    narrow.Append(utf8);
    BlockFile file;
    ASSERT_EQ(file.Open(narrow, BlockFile::CreateOrTruncate), FileOk);
    // Both forms are checked: the wide name is the decoded path without the marker, while the
    // narrow name still carries it.
    EXPECT_EQ(Std(file.NameW()), Std(wide));
    EXPECT_EQ(StdNarrow(file.Name()), StdNarrow(narrow));
    file.Close();
    EXPECT_TRUE(Exists(wide));
}

TEST_F(BlockFileTest, ReadFailureTexts)
{
    String path = In(L"ten.bin");
    WriteFixture(path, "0123456789");
    char buffer[16];
    BlockFile file;
    EXPECT_FALSE(file.Read(buffer, 1));
    EXPECT_EQ(StdNarrow(file.LastErrorText()), "File not open");

    ASSERT_EQ(file.Open(path, kReadOnlyAccess), FileOk);
    // The arguments are checked in turn on an open file, and each refusal replaces the text of the
    // one before. Read and ReadSome word the same kind of mistake differently, so their texts
    // cannot be swapped.
    EXPECT_FALSE(file.Read(buffer, -1));
    EXPECT_EQ(StdNarrow(file.LastErrorText()), "Illegal block size -1");
    EXPECT_FALSE(file.Read(nullptr, 1));
    EXPECT_EQ(StdNarrow(file.LastErrorText()), "read(NULL)");
    // ReadSome signals failure by returning 0 and treats a size of 0 as an error, whereas Read
    // accepts size 0 further down, even with a null buffer.
    EXPECT_EQ(file.ReadSome(buffer, 0), 0);
    EXPECT_EQ(StdNarrow(file.LastErrorText()), "Illegal block size 0");
    EXPECT_EQ(file.ReadSome(nullptr, 4), 0);
    EXPECT_EQ(StdNarrow(file.LastErrorText()), "NULL block pointer");
    EXPECT_TRUE(file.Read(nullptr, 0));
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_EQ(StdNarrow(file.LastErrorText()), "Write access denied");
    // The file was opened with NoWrite, yet a negative size is reported as such, so the size is
    // checked before the access. For the same reason a write of 0 bytes succeeds below without
    // write access.
    EXPECT_FALSE(file.Write("x", -2));
    EXPECT_EQ(StdNarrow(file.LastErrorText()), "Illegal block size");
    EXPECT_TRUE(file.Write("x", 0));

    // From position 5 of a 10-byte file 5 bytes remain. Read is all or nothing and fails on a
    // request for 10, where ReadSome would deliver what is left.
    ASSERT_TRUE(file.Seek(5));
    EXPECT_FALSE(file.Read(buffer, 10));
    EXPECT_EQ(StdNarrow(file.LastErrorText()), "Read past end of file");

    ASSERT_EQ(file.Open(path, BlockFile::OpenExisting | BlockFile::NoRead | BlockFile::WideName), FileOk);
    EXPECT_FALSE(file.Read(buffer, 1));
    EXPECT_EQ(StdNarrow(file.LastErrorText()), "Read access denied");
    file.Close();
}

TEST_F(BlockFileTest, InMemoryFileServesReadsFromItsBuffer)
{
    String path = In(L"memory.bin");
    WriteFixture(path, "0123456789");
    BlockFile file;
    ASSERT_EQ(file.Open(path, kReadOnlyAccess | BlockFile::LoadIntoMemory | BlockFile::ShareRead), FileOk);
    // The content stays readable although the file changes on disk.
    WriteFixture(path, "changed");
    char buffer[16] = {};
    // The file on disk now has 7 bytes, so 10 can come only from the loaded copy.
    EXPECT_EQ(file.Size(), 10);
    ASSERT_TRUE(file.Seek(2));
    // The position moves from 2 to 5 with this read. ReadSome then asks for 16 bytes and gets the
    // remaining 5, which leaves the position at 10, where even one more byte is past the end.
    ASSERT_TRUE(file.Read(buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "234");
    EXPECT_EQ(file.Tell(), 5);
    EXPECT_EQ(file.ReadSome(buffer, 16), 5);
    EXPECT_FALSE(file.Read(buffer, 1));
    EXPECT_EQ(StdNarrow(file.LastErrorText()), "Read past end of file");
    String all;
    // The position stands at the end by now, so ReadAll has to start from the beginning on its
    // own.
    ASSERT_TRUE(file.ReadAll(all));
    EXPECT_EQ(StdNarrow(all), "0123456789");
    file.Close();
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(BlockFileTest, ReadAllAndReadRange)
{
    String path = In(L"range.bin");
    WriteFixture(path, "abcdefgh");
    BlockFile file;
    ASSERT_EQ(file.Open(path, kReadOnlyAccess), FileOk);
    String bytes;
    ASSERT_TRUE(file.ReadAll(bytes));
    EXPECT_EQ(StdNarrow(bytes), "abcdefgh");
    // The arguments are an offset and a byte count, not an end: 2 + 6 = 8 just reaches the end of
    // the file. Offset 3 with the same count would end at 9 and is refused below.
    ASSERT_TRUE(file.ReadRange(bytes, 2, 6));
    EXPECT_EQ(StdNarrow(bytes), "cdefgh");
    EXPECT_FALSE(file.ReadRange(bytes, 3, 6));
    EXPECT_EQ(StdNarrow(file.LastErrorText()), "Read past end of file");

    WriteFixture(In(L"empty.bin"), "");
    ASSERT_EQ(file.Open(In(L"empty.bin"), kReadOnlyAccess), FileOk);
    // Earlier contents make sure that reading an empty file clears the result and counts as
    // success, instead of returning early and leaving old text behind.
    bytes.Assign("stale");
    ASSERT_TRUE(file.ReadAll(bytes));
    EXPECT_TRUE(bytes.IsEmpty());
    file.Close();
}

TEST_F(BlockFileTest, AppendAndCloseAfterOpen)
{
    String path = In(L"log.txt");
    BlockFile file;
    // With CloseAfterOpen the result reports whether the file could be created, although the
    // object is closed again when Open returns.
    ASSERT_EQ(file.Open(path, kWideCreate | BlockFile::CloseAfterOpen), FileOk);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(Exists(path));
    for (const char* line : {"one\r\n", "two\r\n"}) {
        // The file is reopened for both lines. Without Append the second write would start at
        // offset 0 and replace "one".
        ASSERT_EQ(file.Open(path, BlockFile::OpenExisting | BlockFile::Append | BlockFile::WideName), FileOk);
        // Both texts are 5 bytes long, line break included; a text of another length needs another
        // size here.
        ASSERT_TRUE(file.Write(line, 5));
        file.Close();
    }
    EXPECT_EQ(ReadFixture(path), "one\r\ntwo\r\n");
}

TEST_F(BlockFileTest, SetFileTimes)
{
    String path = In(L"stamped.txt");
    BlockFile file;
    ASSERT_EQ(file.Open(path, kWideCreate), FileOk);
    // The third member is the day of the week, which SystemTimeToFileTime ignores, so 0 does not
    // have to match the date.
    SYSTEMTIME wanted = {2001, 2, 0, 3, 4, 5, 6, 0};
    FILETIME written;
    ASSERT_TRUE(SystemTimeToFileTime(&wanted, &written));
    // The arguments stand for creation, last access and last write. A null pointer leaves that
    // time out, as with the Win32 function SetFileTime.
    ASSERT_TRUE(file.SetFileTimes(nullptr, nullptr, &written));
    file.Close();
    WIN32_FILE_ATTRIBUTE_DATA data;
    // The time is read by path after the close, so closing the file must not stamp it anew.
    ASSERT_TRUE(GetFileAttributesExW(path.DataW(), GetFileExInfoStandard, &data));
    EXPECT_EQ(CompareFileTime(&data.ftLastWriteTime, &written), 0);
}

// Each write of the file object reaches a message-mode pipe as one message,
// so the reader sees the pieces the system was given.
TEST_F(BlockFileTest, WritesLargeBuffersInPiecesOfOneMebibyte)
{
    // The process id keeps test runs that overlap on one machine from claiming the same pipe name.
    std::wstring pipeName = L"\\\\.\\pipe\\palisade-pieces-" + std::to_wstring(GetCurrentProcessId());
    // The pipe is inbound, so its client may only write; this is why the BlockFile below opens it
    // with NoRead. Its input buffer of 64 KiB is far smaller than one piece.
    HANDLE pipe =
        CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_INBOUND,
                         PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 0, 1 << 16, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    std::vector<DWORD> pieces;
    // The reader needs its own thread: a write larger than the pipe's buffer waits until someone
    // reads. If the client connects before ConnectNamedPipe runs, that call fails, but the pipe is
    // connected and reading works all the same.
    std::thread reader([&] {
        ConnectNamedPipe(pipe, nullptr);
        // 4 MiB hold more than the entire write, so even data sent as a single message would fit
        // and show up as one wrong entry.
        std::vector<char> message(4 << 20);
        DWORD total = 0;
        for (;;) {
            DWORD got = 0;
            BOOL ok = ReadFile(pipe, message.data() + total, static_cast<DWORD>(message.size()) - total, &got,
                               nullptr);
            total += got;
            // Success means that the end of a message was reached, so the bytes gathered so far
            // form one piece. ERROR_MORE_DATA means that the message goes on, and the loop keeps
            // adding to total.
            if (ok) {
                pieces.push_back(total);
                total = 0;
            } else if (GetLastError() != ERROR_MORE_DATA) {
                // Reading fails in another way once the writer has closed its end, and that ends
                // the thread.
                break;
            }
        }
    });
    const int size = 2 * 1048576 + 4321;
    std::vector<char> data(size, 'x');
    {
        // The inner block matters: leaving it destroys the object and closes the client end,
        // without which the reader would wait for more and join would not return.
        BlockFile file;
        ASSERT_EQ(file.Open(String(pipeName.c_str()),
                            BlockFile::OpenExisting | BlockFile::NoRead | BlockFile::WideName),
                  FileOk);
        EXPECT_TRUE(file.Write(data.data(), size));
    }
    // The thread fills pieces without a lock, so the vector may be read only after the join.
    reader.join();
    CloseHandle(pipe);
    // 2 * 1048576 + 4321 bytes make two full pieces and a rest of 4321.
    EXPECT_EQ(pieces, (std::vector<DWORD>{1048576, 1048576, 4321}));
}

TEST_F(BlockFileTest, LargeWriteReadsBackWhole)
{
    String path = In(L"large.bin");
    const int size = 3 * 1048576 + 17;
    std::string data(size, '\0');
    // The low byte of i * 7 repeats after 256 bytes, so by itself it would make all mebibytes
    // alike. Adding the mebibyte's index tells them apart: offset 0 holds 0 and offset 1048576
    // holds 1, so swapped or repeated pieces are noticed.
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>(i * 7 + i / 1048576);
    BlockFile file;
    ASSERT_EQ(file.Open(path, kWideCreate), FileOk);
    ASSERT_TRUE(file.Write(data.data(), size));
    file.Close();
    // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of data.
    EXPECT_TRUE(ReadFixture(path) == data);
}

// A holder that keeps a file open without any sharing for a while.
class ExclusiveHolder {
public:
    // Share mode 0 makes other opens of the file fail with a sharing violation until the thread
    // has slept for holdMs and closed the handle.
    ExclusiveHolder(const String& path, DWORD holdMs)
        : handle_(CreateFileW(path.DataW(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)),
          releaser_([this, holdMs] {
              Sleep(holdMs);
              CloseHandle(handle_);
          })
    {
    }
    // The thread uses this object, so it must end before the members go. Leaving the scope can
    // therefore block for the rest of the hold time.
    ~ExclusiveHolder() { releaser_.join(); }
    // Tells whether the open in the constructor succeeded. The value does not change when the
    // thread closes the handle, so it cannot be used to ask whether the file is still held.
    bool Holding() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    // Must stay declared before releaser_: members are initialised in this order, and the thread
    // reads the handle.
    HANDLE handle_;
    std::thread releaser_;
};

TEST_F(BlockFileTest, SharingViolationsAreRetried)
{
    String path = In(L"shared.txt");
    WriteFixture(path, "held");
    {
        // The block ends before the second holder is created, because that one asks for exclusive
        // use and would fail while the first holder or the opened file still had a handle.
        ExclusiveHolder holder(path, 150);
        ASSERT_TRUE(holder.Holding());
        BlockFile file;
        // The open starts while the file is held and succeeds without any retry flag, so repeating
        // after a sharing violation is the default.
        EXPECT_EQ(file.Open(path, kReadOnlyAccess), FileOk);
    }
    // Without sharing retries, the one retry after 150 ms still gets in.
    ExclusiveHolder holder(path, 50);
    ASSERT_TRUE(holder.Holding());
    BlockFile file;
    EXPECT_EQ(file.Open(path, kReadOnlyAccess | BlockFile::NoSharingRetry | BlockFile::RetryOnce), FileOk);
}

TEST_F(BlockFileTest, SharingViolationGives5WithoutRetryOrWhenItLasts)
{
    String path = In(L"held.txt");
    WriteFixture(path, "held");
    // 1500 ms must outlast all the retries of the second open below. If BlockFile is made to retry
    // for longer, this time has to grow too.
    ExclusiveHolder holder(path, 1500);
    ASSERT_TRUE(holder.Holding());
    BlockFile file;
    EXPECT_EQ(file.Open(path, kReadOnlyAccess | BlockFile::NoSharingRetry), FileLocked);
    EXPECT_EQ(file.Open(path, kReadOnlyAccess), FileLocked);
}

TEST_F(BlockFileTest, SharingFlagsLetOthersIn)
{
    String path = In(L"open.txt");
    WriteFixture(path, "text");
    BlockFile reader;
    ASSERT_EQ(reader.Open(path, kReadOnlyAccess | BlockFile::ShareRead), FileOk);
    // Read-only access with shared reading also shares writing.
    BlockFile writer;
    // Windows checks sharing in both directions: the reader's handle must permit writing, and the
    // writer must permit the reading already going on, hence its ShareRead. NoSharingRetry makes a
    // conflict show at once.
    EXPECT_EQ(writer.Open(path, BlockFile::OpenExisting | BlockFile::NoRead | BlockFile::ShareWrite |
                                    BlockFile::ShareRead | BlockFile::WideName | BlockFile::NoSharingRetry),
              FileOk);
    BlockFile exclusive;
    // No share flag is given here, which conflicts with the two handles still open.
    EXPECT_EQ(exclusive.Open(path, kReadOnlyAccess | BlockFile::NoSharingRetry), FileLocked);
}

TEST_F(BlockFileTest, TemporaryNameKinds)
{
    String temp = TempFolderW();
    String given = In(L"report.txt");
    WriteFixture(given, "original");
    // expectedFolder is where the file must end up and namePrefix how its name must begin; for two
    // of the kinds the prefix is the complete name.
    struct Case {
        unsigned kind;
        String expectedFolder;
        const wchar_t* namePrefix;
    } cases[] = {
        {BlockFile::NewTempFile, temp, L"MWT"},
        {BlockFile::NewTempFileNamedAfter, temp, L"report"},
        {BlockFile::InTempFolder, temp, L"report.txt"},
        {BlockFile::NewTempFileBeside, Folder(), L"MWT"},
        {BlockFile::TempNameFromPath, Folder(), L"report(1).txt"},
    };
    for (const Case& c : cases) {
        BlockFile file;
        // InTempFolder is given a bare name to place in the temporary folder. The other kinds get
        // the full path of the existing report.txt, from which some take the folder or the name.
        String name = c.kind == BlockFile::InTempFolder ? Wide(L"report.txt") : given;
        // CreateOrTruncate is combined with the path of an existing file on purpose: if the name
        // were not replaced, the original would be emptied, which the last check of the test would
        // catch.
        ASSERT_EQ(file.Open(name, c.kind | BlockFile::CreateOrTruncate | BlockFile::WideName), FileOk)
            << std::hex << c.kind;
        String opened = file.NameW();
        String expectedFolder = c.expectedFolder;
        // The folder may end in a separator, which would make the comparison with the directory
        // part fail.
        StripTrailingSeparatorW(expectedFolder);
        EXPECT_EQ(Std(DirectoryPartW(opened)), Std(expectedFolder)) << std::hex << c.kind;
        // rfind with start position 0 can match only at the beginning, so a result of 0 means that
        // the name starts with the prefix.
        EXPECT_EQ(Std(FileNamePartW(opened)).rfind(c.namePrefix, 0), 0u) << std::hex << c.kind;
        EXPECT_FALSE(SamePathW(opened, given)) << std::hex << c.kind;
        EXPECT_TRUE(file.Write("t", 1));
        file.Close();
        EXPECT_EQ(ReadFixture(opened), "t");
        // Files in the system's temporary folder lie outside the test folder and have to be
        // deleted one by one.
        if (!SamePathW(DirectoryPartW(opened), Folder()))
            DeleteFileW(opened.DataW());
    }
    EXPECT_EQ(ReadFixture(given), "original");
}

// The bytes must be ASCII, because the test also widens them to UTF-16 and narrows the lines it
// reads back.
struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

// Puts a zero byte after or before each character: "a" becomes 61 00 in little-endian and 00 61 in
// big-endian order. No byte order mark is written.
std::string Utf16(const std::string& ascii, bool bigEndian)
{
    std::string bytes;
    for (char c : ascii) {
        bytes += bigEndian ? '\0' : c;
        bytes += bigEndian ? c : '\0';
    }
    return bytes;
}

// CR LF, LF and CR each end a line, but LF CR counts as two breaks. A final break does not open
// another line, and an empty file has none. With 511 characters in front, CR is byte 512 and its
// LF byte 513; as UTF-16 the CR ends at byte 1024, so the pair straddles a multiple of 512 there
// too.
const LineCase kLineCases[] = {
    {"every break", "a\r\nb\nc\rd\r\n\r\ne", {"a", "b", "c", "d", "", "e"}},
    {"final break", "one\r\n", {"one"}},
    {"lone breaks", "\n\r", {"", ""}},
    {"empty", "", {}},
    {"break across chunks", std::string(511, 'x') + "\r\nnext", {std::string(511, 'x'), "next"}},
    {"CR ends a chunk", std::string(511, 'y') + "\rz", {std::string(511, 'y'), "z"}},
    {"long line", std::string(1300, 'w') + "\n", {std::string(1300, 'w')}},
};

// GoogleTest finds this function through the namespace of LineCase, so both must stay in the same
// one. It makes failures show the name instead of the raw bytes.
void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name;
}

// TestFolder already is a GoogleTest fixture, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ReadLineTest : public TestFolder, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ReadLineTest, ReadsEveryVariantFromFileAndMemory)
{
    const LineCase& c = GetParam();
    // Two sources times three encodings give six runs of each case, and all must yield the same
    // lines.
    for (unsigned memory : {0u, BlockFile::LoadIntoMemory}) {
        for (int variant = 0; variant < 3; ++variant) {
            String path = In(L"lines.txt");
            // Variant 0 is the plain bytes, 1 little-endian and 2 big-endian UTF-16; the choice of
            // the reading method below must follow the same numbering.
            WriteFixture(path, variant == 0 ? c.bytes : Utf16(c.bytes, variant == 2));
            BlockFile file;
            ASSERT_EQ(file.Open(path, kReadOnlyAccess | memory), FileOk);
            std::vector<std::string> lines;
            String line;
            for (;;) {
                bool more = variant == 0   ? file.ReadLine(line)
                            : variant == 1 ? file.ReadLineW(line)
                                           : file.ReadLineBigEndianW(line);
                if (!more)
                    break;
                std::string text;
                // Both wide methods deliver code units in native order, so one conversion serves
                // them. The cast loses nothing, as the cases are ASCII.
                if (variant == 0)
                    text = StdNarrow(line);
                else
                    for (int i = 0; i < line.LengthW(); ++i)
                        text += static_cast<char>(line.AtW(i));
                lines.push_back(text);
                // Stops a reader that never reports the end. It also limits a case to 19 lines.
                ASSERT_LT(lines.size(), 20u);
            }
            EXPECT_EQ(lines, c.lines) << "variant " << variant << (memory ? " in memory" : " on disk");
            file.Close();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ReadLineTest, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts letters, digits and underscores in test names,
                             // so "CR ends a chunk" becomes "CR_ends_a_chunk". Case names must
                             // stay unique and free of other punctuation.
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

// The death test compares what its child process writes to stderr, so the message must go there
// and be flushed before the process ends.
void PrintFatalMessage(const char* message)
{
    std::fputs(message, stderr);
    std::fflush(stderr);
}

TEST_F(BlockFileTest, OpenRequiredStoresTheErrorText)
{
    BlockFile file;
    // Without FatalOnFailure a failed OpenRequired returns its code like Open, so the caller goes
    // on and can fetch the text.
    EXPECT_EQ(file.OpenRequired(In(L"required.dat"), kReadOnlyAccess), FileNotFound);
    EXPECT_EQ(StdNarrow(file.LastErrorText()), "The file was not found.");
}

// No test folder here: the child process of the death test ends before any
// tear-down could remove one.
TEST(BlockFileRequiredTest, FatalOnFailureEndsTheProcess)
{
    String path(L"C:\\palisade-no-such-folder\\required.dat");
    // The statement runs in a child process, so the handler set there does not affect other tests.
    // The expected text is a regular expression in which the dots around the folder name match the
    // backslashes of the path.
    EXPECT_EXIT(
        {
            SetFatalMessageHandler(PrintFatalMessage);
            BlockFile required;
            required.OpenRequired(path, kReadOnlyAccess | BlockFile::FatalOnFailure);
        },
        ::testing::ExitedWithCode(1),
        "Failed to open required file:\r\nC:.palisade-no-such-folder.required.dat\r\n\r\nThe directory does "
        "not exist.");
}

}  // namespace
