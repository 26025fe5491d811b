/*
 * Draws one block of text in a single font. DrawBackgroundText picks the face, splits the text
 * into lines and measures the widest one with ever smaller fonts until it fits; the font that ends
 * this loop stays selected for the line height and the drawing. Face lookups go through a list
 * kept for the process, so a repaint does not enumerate the system's fonts again.
 */
#include "ui/BackgroundText.h"

#include "core/Vector.h"

#include <algorithm>
#include <vector>

namespace {

constexpr double kSmallestPoints = 6;

struct FaceAnswer {
    String face;
    bool installed;
};

std::vector<FaceAnswer>& FaceAnswers()
{
    static std::vector<FaceAnswer> answers;
    return answers;
}

int CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration, since one match is enough.
    return 0;
}

bool IsInstalledFamily(const String& face)
{
    for (const FaceAnswer& answer : FaceAnswers()) {
        if (answer.face.Equals(face))
            return answer.installed;
    }
    bool found = false;
    // LF_FACESIZE counts the terminating null, so a longer name cannot be a face. Without this
    // test the copy would be cut short and could match a different family.
    if (face.LengthW() < LF_FACESIZE) {
        LOGFONTW query = {};
        query.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(query.lfFaceName, face.DataW(), LF_FACESIZE);
        HDC screen = GetDC(nullptr);
        EnumFontFamiliesExW(screen, &query, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
        ReleaseDC(nullptr, screen);
    }
    // Misses are stored as well, so an absent face is looked up once.
    FaceAnswers().push_back({face, found});
    return found;
}

Vector<String> Lines(const String& text)
{
    Vector<String> lines;
    // Empty lines are kept because each takes up a line's height in the drawing.
    text.SplitW(lines, L"", SplitAtLineBreak | SplitKeepEmpty);
    return lines;
}

HFONT CreateTitleFont(HDC dc, const String& face, double points)
{
    LOGFONTW font = {};
    // A negative height asks for the character height without internal leading: 26 points at 96
    // dots per inch gives -34.
    font.lfHeight = -static_cast<LONG>(GetDeviceCaps(dc, LOGPIXELSY) * points / 72);
    font.lfWeight = 900;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfQuality = ANTIALIASED_QUALITY;
    lstrcpynW(font.lfFaceName, face.DataW(), LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

int LineWidth(HDC dc, const String& line)
{
    SIZE size = {};
    GetTextExtentPoint32W(dc, line.DataW(), line.LengthW(), &size);
    return size.cx;
}

int WidestLine(HDC dc, const Vector<String>& lines)
{
    int widest = 0;
    for (const String& line : lines)
        widest = std::max(widest, LineWidth(dc, line));
    return widest;
}

}  // namespace

String ChooseFace(const String& faceList)
{
    Vector<String> faces;
    faceList.SplitW(faces, L",", SplitTrim);
    // The order of the list is the order of preference.
    for (const String& face : faces) {
        if (IsInstalledFamily(face))
            return face;
    }
    return String(L"Arial");
}

void DrawBackgroundText(HDC dc, const RECT& client, const BackgroundText& text)
{
    if (text.text.IsEmpty() || text.position == 0)
        return;
    const int clientWidth = client.right - client.left;
    const int clientHeight = client.bottom - client.top;
    const int horizontalMargin = clientWidth / 200;
    const int verticalMargin = clientHeight / 400;
    const String face = ChooseFace(text.faceList);
    const Vector<String> lines = Lines(text.text);

    double points = text.points;
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
    // A rejected font is deselected before it is deleted, as a font must not be deleted while a
    // device context uses it. The accepted one leaves the loop still selected, with the earlier
    // font kept in previous.
    for (;;) {
        font = CreateTitleFont(dc, face, points);
        previous = SelectObject(dc, font);
        if (WidestLine(dc, lines) + horizontalMargin + text.shadowOffset < clientWidth ||
            points <= kSmallestPoints)
            break;
        SelectObject(dc, previous);
        DeleteObject(font);
        points -= 1;
    }

    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    const int lineHeight = metrics.tmHeight;
    const int textHeight = lineHeight * lines.Count();
    // The margin and the shadow's offset are reserved on both sides, so centred text stays in the
    // middle and a right-aligned shadow stays inside the window.
    const int available = clientWidth - 2 * (text.shadowOffset + horizontalMargin);
    const int position = text.position >= 7 ? 1 : text.position;
    int y = position <= 3 ? verticalMargin : clientHeight - textHeight - verticalMargin - text.shadowOffset;
    // The codes run in rows of three: 5 gives (5 - 1) % 3 = 1, the centre of the bottom row.
    const int column = (position - 1) % 3;  // 0 left, 1 centre, 2 right

    SetBkMode(dc, TRANSPARENT);
    for (const String& line : lines) {
        const int width = LineWidth(dc, line);
        int x = horizontalMargin;
        if (column == 1)
            x += (available - width) / 2;
        else if (column == 2)
            x += available - width;
        // The shadow goes first so that the coloured text covers it where they overlap.
        if (text.shadowOffset != 0) {
            SetTextColor(dc, RGB(0, 0, 0));
            TextOutW(dc, client.left + x + text.shadowOffset, client.top + y + text.shadowOffset,
                     line.DataW(), line.LengthW());
        }
        SetTextColor(dc, text.colour);
        TextOutW(dc, client.left + x, client.top + y, line.DataW(), line.LengthW());
        y += lineHeight;
    }
    // The caller's font has to be back in the device context before this one can be deleted.
    SelectObject(dc, previous);
    DeleteObject(font);
}
