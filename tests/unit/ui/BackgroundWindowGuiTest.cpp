/*
 * Opens the real background window and checks its style, place, caption and drawing. Each test
 * changes the shared Background() settings first and then calls Create, so the window starts with
 * them. Gradient and bitmap tests read pixels from a memory bitmap that the window erases into;
 * the title and footer tests capture the display instead. Expected bitmap and band positions come
 * from the geometry functions, applied to the actual client size.
 */
#include "ui/BackgroundGeometry.h"
#include "ui/BackgroundSettings.h"
#include "ui/BackgroundWindow.h"

#include "tests/support/BitmapFile.h"
#include "tests/support/CraftedPaths.h"
#include "tests/support/ScreenCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kTop = RGB(200, 20, 0);
constexpr COLORREF kBottom = RGB(0, 40, 220);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Compares channel by channel, because a difference between whole COLORREF values would weigh blue
// far more than red.
bool Near(COLORREF a, COLORREF b, int tolerance = 12)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// Dispatches this thread's messages for the given time. The window belongs to this thread, so it
// can handle posted messages and paint requests only while something here fetches them.
void Pump(int milliseconds)
{
    const DWORD end = GetTickCount() + milliseconds;
    while (GetTickCount() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(10);
    }
}

// What the window's erase request draws, into a bitmap of the client's size.
class ErasedClient {
public:
    // Has the window draw its background into a memory bitmap by sending the erase request with
    // that bitmap's device context. The result does not depend on other windows covering it or on
    // the display having caught up.
    explicit ErasedClient(HWND window)
    {
        GetClientRect(window, &client_);
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        // Made from the screen's context: a new memory context holds a one-pixel monochrome
        // bitmap, and a bitmap compatible with that would have no colours.
        bitmap_ = CreateCompatibleBitmap(screen, client_.right, client_.bottom);
        ReleaseDC(nullptr, screen);
        previous_ = SelectObject(dc_, bitmap_);
        SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc_), 0);
    }
    ~ErasedClient()
    {
        // A bitmap cannot be deleted while it is selected into a context, so the earlier one goes
        // back in first.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
    const RECT& Client() const { return client_; }

private:
    RECT client_{};
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

class BackgroundWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        BackgroundSettings& look = Background();
        // The settings are shared by the whole process, so they all return to their defaults
        // before the test look is applied.
        look = BackgroundSettings();
        look.maximised = false;
        look.topColor = kTop;
        look.bottomColor = kBottom;
        // Mixes Latin, Japanese and an ampersand, so a caption that passed through a single-byte
        // code page or lost its & would not compare equal.
        look.taskbarText = String(L"Ĳssel Café 東京 & Co");
    }
    // Runs after a failed assertion too, so no window is left for the next test. After the first
    // test it runs with the window already destroyed.
    void TearDown() override { DestroyBackgroundWindow(); }

    HWND Create()
    {
        // Settings have to be in place before this call; the pump then lets the new window work
        // through its first messages.
        HWND window = CreateBackgroundWindow(GetModuleHandleW(nullptr), nullptr, false);
        Pump(100);
        return window;
    }

    void LoadBitmap(const std::vector<std::uint8_t>& file)
    {
        // A failed ASSERT_TRUE returns from this helper only; the calling test is marked as failed
        // but carries on.
        ASSERT_TRUE(Background().bitmap.Load(file.data(), file.size()));
    }
};

TEST_F(BackgroundWindowTest, IsAPopupOfItsClassOverTheWorkAreaWithTheTaskbarCaption)
{
    HWND window = Create();
    ASSERT_EQ(BackgroundWindow(), window);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    EXPECT_EQ(std::wstring(name), L"ZIV Window Class");
    wchar_t caption[64] = {};
    GetWindowTextW(window, caption, 64);
    EXPECT_EQ(std::wstring(caption), L"Ĳssel Café 東京 & Co");
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_CAPTION | WS_BORDER));
    RECT work, placed;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(window, &placed);
    EXPECT_EQ(placed.left, work.left);
    EXPECT_EQ(placed.top, work.top);
    // The window is expected to be one pixel wider than the work area.
    EXPECT_EQ(placed.right - placed.left, work.right - work.left + 1);

    DestroyBackgroundWindow();
    EXPECT_EQ(BackgroundWindow(), nullptr);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(BackgroundWindowTest, GradientRunsFromTheTopColourToTheBottomColour)
{
    HWND window = Create();
    ErasedClient erased(window);
    const int bottom = erased.Client().bottom - 1;
    EXPECT_TRUE(Near(erased.At(5, 0), kTop)) << std::hex << erased.At(5, 0);
    EXPECT_TRUE(Near(erased.At(5, bottom), kBottom)) << std::hex << erased.At(5, bottom);
    const COLORREF middle = erased.At(5, bottom / 2);
    // Halfway between the two colours: (200 + 0) / 2 = 100, (20 + 40) / 2 = 30 and (0 + 220) / 2 =
    // 110. The tolerance is wider here than at the ends.
    EXPECT_TRUE(Near(middle, RGB(100, 30, 110), 20)) << std::hex << middle;
}

TEST_F(BackgroundWindowTest, SingleColourIgnoresTheBottomColour)
{
    Background().singleColour = true;
    HWND window = Create();
    ErasedClient erased(window);
    // Compared exactly, since a plain fill has no steps or rounding as a gradient has.
    EXPECT_EQ(erased.At(5, 0), kTop);
    EXPECT_EQ(erased.At(5, erased.Client().bottom - 1), kTop);
}

TEST_F(BackgroundWindowTest, EnlargedBitmapLeavesItsTransparentPixelsToTheGradient)
{
    // Green 10 x 10 with a magenta 4 x 4 centre: palette index 1 is transparent.
    std::vector<std::uint8_t> indices(100, 0);
    for (int y = 3; y < 7; ++y)
        for (int x = 3; x < 7; ++x)
            indices[y * 10 + x] = 1;
    LoadBitmap(PaletteBitmapFile(10, 10, indices, {kGreen, kMagenta}));
    Background().singleColour = true;
    Background().bitmapSizePercent = 50;
    Background().stretchMode = 2;
    Background().transparencyIndex = 1;
    HWND window = Create();
    ErasedClient erased(window);
    const RECT placed = PlaceBitmap(2, BitmapTarget(erased.Client(), 50), 10, 10);
    // Screen pixels for each bitmap pixel. Mode 2 enlarges by a whole factor, so the cells are
    // equal; a target smaller than 10 x 10 would give 0 and stop at the assertion.
    const int cell = (placed.right - placed.left) / 10;
    ASSERT_GE(cell, 1);
    // Half a cell in from the corner is the middle of the first green pixel. The centre of the
    // bitmap lies in the magenta block, where the top colour must show through.
    EXPECT_EQ(erased.At(placed.left + cell / 2, placed.top + cell / 2), kGreen);
    EXPECT_EQ(erased.At((placed.left + placed.right) / 2, (placed.top + placed.bottom) / 2), kTop);
    EXPECT_EQ(erased.At(placed.left - 1, placed.top + cell / 2), kTop);  // beside the bitmap
}

TEST_F(BackgroundWindowTest, TiledBitmapCoversTheWholeWindow)
{
    LoadBitmap(TrueColourBitmapFile(7, 5, std::vector<COLORREF>(35, kGreen)));
    // With mode 3 even 1 percent must fill the window from corner to corner: the percentage does
    // not confine the tiles to a target area.
    Background().bitmapSizePercent = 1;
    Background().stretchMode = 3;
    HWND window = Create();
    ErasedClient erased(window);
    EXPECT_EQ(erased.At(0, 0), kGreen);
    EXPECT_EQ(erased.At(erased.Client().right - 1, erased.Client().bottom - 1), kGreen);
}

TEST_F(BackgroundWindowTest, NoBitmapIsDrawnAtSizeZero)
{
    LoadBitmap(TrueColourBitmapFile(7, 5, std::vector<COLORREF>(35, kGreen)));
    Background().singleColour = true;
    // Zero percent wins over tiling, so the plain colour shows where the test above finds green.
    Background().bitmapSizePercent = 0;
    Background().stretchMode = 3;
    HWND window = Create();
    ErasedClient erased(window);
    EXPECT_EQ(erased.At(0, 0), kTop);
}

TEST_F(BackgroundWindowTest, TitleWithItsShadowAndFooterAreDrawnWhereTheirPositionsSay)
{
    BackgroundSettings& look = Background();
    look.fixedTitle = String(L"Palisade Setup");
    look.titlePosition = 2;  // top, centred
    look.titleShadow = 3;
    look.titleColor = RGB(255, 255, 255);
    look.footerText = String(L"© Palisade");
    look.footerPosition = 6;  // bottom, right
    look.footerColour = RGB(255, 255, 0);
    // The first face is one that should not be installed, so the title must still appear when the
    // first choice is absent.
    look.titleFont = String(L"No Such Face, DejaVu Sans");
    HWND window = Create();
    // Paints at once instead of waiting for the queue; the pump then gives the display time to
    // show it before the capture.
    UpdateWindow(window);
    Pump(200);
    const ScreenCapture screen = ScreenCapture::OfClient(window);
    EXPECT_TRUE(screen.SavePng(CraftedPath(L"background-gradient-title.png")));
    RECT client;
    GetClientRect(window, &client);
    const int third = client.right / 3;
    const RECT topCentre = {third, 0, 2 * third, client.bottom / 8};
    // Only the outer half of the left third, which leaves room for a centred title wider than the
    // middle third.
    const RECT topLeft = {0, 0, third / 2, client.bottom / 8};
    const RECT bottomRight = {2 * third, client.bottom * 7 / 8, client.right, client.bottom};
    EXPECT_GT(screen.Count(topCentre, RGB(255, 255, 255)), 50);
    // The gradient near the top is close to (200, 20, 0), so black pixels there can only come from
    // the shadow.
    EXPECT_GT(screen.Count(topCentre, RGB(0, 0, 0)), 50);  // the shadow
    EXPECT_EQ(screen.Count(topLeft, RGB(255, 255, 255)), 0);
    EXPECT_GT(screen.Count(bottomRight, RGB(255, 255, 0)), 20);
}

TEST_F(BackgroundWindowTest, PositionZeroHidesTheTitle)
{
    Background().fixedTitle = String(L"Palisade Setup");
    Background().titlePosition = 0;
    Background().titleColor = RGB(255, 255, 255);
    HWND window = Create();
    UpdateWindow(window);
    Pump(200);
    const ScreenCapture screen = ScreenCapture::OfClient(window);
    RECT client;
    GetClientRect(window, &client);
    // Searches the full width of the top, so a title that had merely moved to a corner would be
    // found as well.
    EXPECT_EQ(screen.Count(RECT{0, 0, client.right, client.bottom / 8}, RGB(255, 255, 255)), 0);
}

// Without the system's gradient fill (run with msimg32 disabled) the
// gradient is drawn in bands of one colour each, as the arithmetic says.
TEST_F(BackgroundWindowTest, BandsWithoutTheSystemGradient)
{
    if (HMODULE library = LoadLibraryW(L"msimg32.dll")) {
        FreeLibrary(library);
        GTEST_SKIP() << "msimg32 is present; the banded run disables it";
    }
    HWND window = Create();
    ErasedClient erased(window);
    // Uses the client height the window itself draws with, since another height could change both
    // the band height and the colour steps.
    const GradientBands bands = BandedGradient(kTop, kBottom, erased.Client().bottom);
    // Samples every 37th band, at its first row: with bands 3 high, band 37 is read at y = 111.
    for (std::size_t band = 0; band < bands.colours.size(); band += 37) {
        const int y = static_cast<int>(band) * bands.bandHeight;
        EXPECT_EQ(erased.At(5, y), bands.colours[band]) << "band " << band;
    }
    EXPECT_EQ(erased.At(5, erased.Client().bottom - 1), kBottom);
}

}  // namespace
