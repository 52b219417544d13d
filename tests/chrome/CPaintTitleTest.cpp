/*
 * Tests CPaintTitle, a caption painter, at two levels. The first level covers the pure helpers
 * BandWidth and Lightness, the choice of title colour, and gradient painting into off-screen
 * images for the sweep and linear modes, read back pixel by pixel. The second level uses the
 * CaptionDialog fixture from ChromeTestSupport.h, which installs the painter on a template dialog.
 * It covers the frameless window and its caption strip, the timer that moves the sweep, the cached
 * caption image, activation, mouse handling for the close button, dragging and edge resizing, and
 * the per-window system menu. System colours are pinned throughout, so the expected pixels do not
 * depend on the desktop theme.
 */
#include "chrome/CPaintTitle.h"

#include "ChromeTestSupport.h"
#include "chrome/CCaptionStrip.h"
#include "chrome/CSystemMenu.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSizeGrip>
#include <QTimerEvent>
#include <gtest/gtest.h>

namespace {

// Fixed system colours. The tests below read the 128 grey back as the inactive caption colour and
// the 192 grey as the inactive title text.
const CPaintTitle::SystemColors kPinnedColors{Rgb(0, 0, 128), Rgb(128, 128, 128), Rgb(255, 255, 255),
                                              Rgb(192, 192, 192)};

// Converts to ColorRef so pixels compare directly with Rgb(...) values.
ColorRef PixelAt(const QImage& image, int x, int y)
{
    return FromQColor(image.pixelColor(x, y));
}

/// Paints the current gradient of `painter` into a fresh image.
QImage PaintGradient(CPaintTitle& painter, bool active, int width, int height = 18)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The odd fill colour (1, 2, 3) makes any pixel that painting left untouched easy to spot.
    image.fill(QColor(1, 2, 3));
    QPainter dc(&image);
    painter.PaintBackground(active, dc, width, height);
    return image;
}

bool ContainsColor(const QImage& image, const QRect& area, ColorRef color)
{
    // The loops use <= because QRect's right() and bottom() are inclusive.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (PixelAt(image, x, y) == color)
                return true;
    return false;
}

TEST(CPaintTitleTest, BandWidthIsWidthPerStepButAtLeastOnePixel)
{
    struct Case {
        int width;
        int steps;
        int expected;
    };
    // Band width is the integer quotient of width and steps, raised to at least 1. For example,
    // 640/64 gives 10, 500/64 gives 7 (7.8 truncated), 127/64 gives 1, and both 60/64 and 0/64
    // give 0, which is raised to 1.
    const Case cases[] = {{640, 64, 10}, {60, 64, 1}, {128, 64, 2}, {127, 64, 1}, {0, 64, 1}, {500, 64, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " / " << c.steps);
        EXPECT_EQ(CPaintTitle::BandWidth(c.width, c.steps), c.expected);
    }
}

TEST(CPaintTitleTest, SweepPositionBouncesBetweenTheCaptionsEnds)
{
    CPaintTitle painter;
    painter.SetSweepGradient(CPaintTitle::kStandardSweep);
    ASSERT_EQ(painter.GetSweepPosition(), 0);
    // One rendering per step of a 100-pixel caption at 20 pixels per step.
    const int expectedAfter[] = {20, 40, 60, 80, 100, 100, 80, 60, 40, 20, 0, 0, 20};
    // The position moves 20 each rendering. At 100 it is held for one rendering while the
    // direction turns to -1, and at 0 it is held again while the direction turns back to 1.
    const int expectedDirection[] = {1, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1, 1, 1};
    for (int step = 0; step < 13; ++step) {
        SCOPED_TRACE(testing::Message() << "rendering " << step + 1);
        // Alternating active and inactive renderings shows that both kinds advance the sweep.
        PaintGradient(painter, step % 2 == 0, 100);
        EXPECT_EQ(painter.GetSweepPosition(), expectedAfter[step]);
        EXPECT_EQ(painter.GetSweepDirection(), expectedDirection[step]);
    }
}

TEST(CPaintTitleTest, LightnessOnTheScaleTo240)
{
    struct Case {
        ColorRef color;
        int expected;
    };
    // Lightness is the mean of the largest and smallest channel, scaled from 255 to 240. For
    // example, (0, 0, 85) gives 42.5 * 240 / 255 = 40, and 192 grey gives 180.7, which the
    // expected value shows rounded to 181.
    const Case cases[] = {{Rgb(0, 0, 0), 0},         {Rgb(255, 255, 255), 240}, {Rgb(0, 0, 85), 40},
                          {Rgb(0, 0, 255), 120},     {Rgb(128, 128, 128), 120}, {Rgb(192, 192, 192), 181},
                          {Rgb(255, 255, 0), 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.color);
        EXPECT_EQ(CPaintTitle::Lightness(c.color), c.expected);
    }
}

TEST(CPaintTitleTest, AutomaticTitleColourContrastsWithTheGradient)
{
    struct Case {
        const char* name;
        bool sweep;
        ColorRef gradient; // sweep highlight, or linear start
        ColorRef systemText;
        ColorRef activeText;
        bool active;
        ColorRef expected;
    };
    const Case cases[] = {
        // The About colours give the reference RGB(0, 0, 85), lightness 40.
        {"about colours keep white text", true, Rgb(0, 0, 255), Rgb(255, 255, 255), kColorDefault, true,
         Rgb(255, 255, 255)},
        {"about colours turn black text white", true, Rgb(0, 0, 255), Rgb(0, 0, 0), kColorDefault, true,
         Rgb(255, 255, 255)},
        {"about colours turn blue text white", true, Rgb(0, 0, 255), Rgb(0, 0, 255), kColorDefault, true,
         Rgb(255, 255, 255)},
        {"light linear start turns white text black", false, Rgb(255, 255, 255), Rgb(255, 255, 255), kColorDefault,
         true, Rgb(0, 0, 0)},
        {"dark linear start keeps white text", false, Rgb(0, 0, 0), Rgb(255, 255, 255), kColorDefault, true,
         Rgb(255, 255, 255)},
        {"explicit active colour wins", true, Rgb(0, 0, 255), Rgb(255, 255, 255), Rgb(10, 20, 30), true,
         Rgb(10, 20, 30)},
        {"inactive takes the desktop's inactive text", true, Rgb(0, 0, 255), Rgb(255, 255, 255), Rgb(10, 20, 30),
         false, Rgb(192, 192, 192)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPaintTitle painter;
        CPaintTitle::SystemColors colors = kPinnedColors;
        colors.clrCaptionText = c.systemText;
        painter.SetSystemColors(colors);
        if (c.sweep)
            painter.SetSweepGradient(Rgb(0, 0, 0), c.gradient, Rgb(0, 0, 0), 20, true, true);
        else
            painter.SetLinearGradient(c.gradient, Rgb(0, 0, 255), true);
        // A null window attaches nothing but still sets the active text colour. kColorDefault
        // leaves the colour to the automatic contrast choice, while an explicit colour is used as
        // given for the active caption.
        painter.Install(nullptr, c.activeText, kColorDefault, true);
        EXPECT_EQ(painter.GetTitleColor(c.active), c.expected);
    }
}

TEST(CPaintTitleTest, SweepPaintsHighlightAtThePositionWithSineShaping)
{
    CPaintTitle painter;
    // A speed of 320 puts the highlight in the middle at the second rendering.
    painter.SetSweepGradient(Rgb(0, 0, 0), Rgb(0, 0, 255), Rgb(0, 0, 0), 320, true, true);
    // Painting uses the position from before the advance, so the first rendering puts the
    // highlight at the left edge, and the far right fades to nearly black.
    const QImage atStart = PaintGradient(painter, true, 640);
    EXPECT_EQ(PixelAt(atStart, 0, 5), Rgb(0, 0, 0));
    EXPECT_GT(BlueOf(PixelAt(atStart, 10, 5)), 240);
    EXPECT_GT(BlueOf(PixelAt(atStart, 100, 5)), BlueOf(PixelAt(atStart, 300, 5)));
    EXPECT_LT(BlueOf(PixelAt(atStart, 639, 5)), 10);

    const QImage middle = PaintGradient(painter, true, 640);
    EXPECT_GE(BlueOf(PixelAt(middle, 320, 5)), 254);
    // 640 pixels over 64 steps gives 10-pixel bands, so pixels 320 to 329 share one colour from
    // the top row to the bottom row.
    EXPECT_EQ(PixelAt(middle, 320, 0), PixelAt(middle, 329, 17)) << "one band is one colour";
    EXPECT_NE(PixelAt(middle, 329, 5), PixelAt(middle, 330, 5)) << "bands are 10 pixels wide";
    EXPECT_EQ(PixelAt(middle, 0, 5), Rgb(0, 0, 0));
    // sin(0.5 * 1.57) of the way from black to blue, against 0.5 without shaping.
    EXPECT_NEAR(BlueOf(PixelAt(middle, 160, 5)), 180, 2);

    painter.SetSweepGradient(Rgb(0, 0, 0), Rgb(0, 0, 255), Rgb(0, 0, 0), 320, false, true);
    // Calling SetSweepGradient again restarts the sweep at position 0, so this rendering moves it
    // to 320 and the next one paints the highlight in the middle again.
    PaintGradient(painter, true, 640);
    const QImage straight = PaintGradient(painter, true, 640);
    // Without sine shaping, the point halfway to the highlight is about 255 / 2 = 127.
    EXPECT_NEAR(BlueOf(PixelAt(straight, 160, 5)), 127, 2);
}

TEST(CPaintTitleTest, InactiveSweepUsesTheInactiveCaptionColour)
{
    CPaintTitle painter;
    painter.SetSystemColors(kPinnedColors);
    painter.SetSweepGradient(Rgb(0, 0, 0), Rgb(0, 0, 255), Rgb(255, 255, 0), 20, true, true);
    // Inactive: grey edges and the right colour as highlight, here at the left.
    const QImage gradient = PaintGradient(painter, false, 640);
    EXPECT_EQ(PixelAt(gradient, 0, 5), Rgb(128, 128, 128));
    const ColorRef nearHighlight = PixelAt(gradient, 10, 5);
    EXPECT_GT(RedOf(nearHighlight), 240);
    EXPECT_LT(BlueOf(nearHighlight), 10);

    // With the last flag cleared, the inactive caption is flat grey at every sampled pixel.
    painter.SetSweepGradient(Rgb(0, 0, 0), Rgb(0, 0, 255), Rgb(0, 0, 0), 20, true, false);
    const QImage flat = PaintGradient(painter, false, 640);
    for (int x : {0, 10, 320, 639})
        EXPECT_EQ(PixelAt(flat, x, 5), Rgb(128, 128, 128)) << x;
}

TEST(CPaintTitleTest, LinearGradientRunsFromStartToEndOverFiveSixths)
{
    CPaintTitle painter;
    painter.SetSystemColors(kPinnedColors);
    painter.SetLinearGradient(Rgb(0, 0, 0), Rgb(0, 0, 255), true);
    const QImage active = PaintGradient(painter, true, 600);
    EXPECT_EQ(PixelAt(active, 0, 5), Rgb(0, 0, 0));
    // The end colour is reached at 500, which is 5/6 of 600, and held to the right edge.
    EXPECT_EQ(PixelAt(active, 500, 5), Rgb(0, 0, 255));
    EXPECT_EQ(PixelAt(active, 599, 5), Rgb(0, 0, 255));
    const int quarter = BlueOf(PixelAt(active, 100, 5));
    const int half = BlueOf(PixelAt(active, 250, 5));
    const int most = BlueOf(PixelAt(active, 450, 5));
    EXPECT_LT(quarter, half);
    EXPECT_LT(half, most);
    // The colour falls off with the square of the distance from the split.
    EXPECT_NEAR(half, 190, 6);

    // The inactive linear gradient keeps the start colour and ends in the pinned inactive grey.
    const QImage inactive = PaintGradient(painter, false, 600);
    EXPECT_EQ(PixelAt(inactive, 0, 5), Rgb(0, 0, 0));
    EXPECT_EQ(PixelAt(inactive, 599, 5), Rgb(128, 128, 128));

    painter.SetLinearGradient(Rgb(0, 0, 0), Rgb(0, 0, 255), false);
    // With the flag cleared, the inactive caption is flat grey from the first pixel.
    EXPECT_EQ(PixelAt(PaintGradient(painter, false, 600), 0, 5), Rgb(128, 128, 128));

    painter.SetGradientMode(3);
    QImage untouched(50, 10, QImage::Format_RGB32);
    untouched.fill(QColor(1, 2, 3));
    QPainter dc(&untouched);
    // With gradient mode 3, PaintBackground returns false and paints nothing.
    EXPECT_FALSE(painter.PaintBackground(true, dc, 50, 10));
    // The painter is ended before the image is read back, so all its painting is finished.
    dc.end();
    EXPECT_EQ(PixelAt(untouched, 25, 5), Rgb(1, 2, 3));
}

// Each test gets a dialog created from template 129, with system colours pinned after the painter
// is installed.
class CaptionDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_dialog.Create();
        m_dialog.m_paintTitle.SetSystemColors(kPinnedColors);
    }
    CPaintTitle& Painter() { return m_dialog.m_paintTitle; }
    CCaptionStrip* Strip() { return Painter().GetStrip(); }
    QPoint TitlePoint()
    {
        const QRect caption = Painter().GetCaptionRect();
        // TitlePoint is the centre of the caption rectangle. CloseButtonPoint adds the caption's
        // top-left corner because the layout rectangles are relative to the caption.
        return caption.topLeft() + QPoint(caption.width() / 2, caption.height() / 2);
    }
    QPoint CloseButtonPoint()
    {
        const QRect caption = Painter().GetCaptionRect();
        const CPaintTitle::CaptionLayout layout = Painter().GetCaptionLayout(caption.width(), caption.height());
        return caption.topLeft() + layout.rcClose.center();
    }

    CaptionDialog m_dialog{129};
};

TEST_F(CaptionDialogTest, InstallPutsAStripAboveTheControlsOfAFramelessWindow)
{
    EXPECT_TRUE(m_dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    ASSERT_NE(Strip(), nullptr);
    EXPECT_EQ(m_dialog.CaptionStrip(), Strip());
    EXPECT_EQ(m_dialog.CaptionHeight(), Painter().GetStripHeight());
    // Install makes the window taller by the strip height and places the client area just below
    // the strip.
    EXPECT_EQ(m_dialog.height(), m_dialog.TemplateClientSize().height() + Painter().GetStripHeight());
    EXPECT_EQ(m_dialog.ClientArea()->y(), Painter().GetStripHeight());

    const CPaintTitle::CaptionMetrics metrics = Painter().GetMetrics();
    // The caption is inset by the frame width on the left, top and right, and is one pixel shorter
    // than the caption height.
    EXPECT_EQ(Painter().GetCaptionRect(), QRect(metrics.nFrame, metrics.nFrame, m_dialog.width() - 2 * metrics.nFrame,
                                                metrics.nCaptionHeight - 1));
    EXPECT_EQ(CMsgHook::FindHook(&m_dialog), &Painter());
    EXPECT_EQ(Painter().GetGradientMode(), CPaintTitle::kModeSweep);
    EXPECT_TRUE(Painter().IsTimerRunning());
    EXPECT_EQ(Painter().GetTimerId(), 42);
    EXPECT_EQ(Painter().GetTimerInterval(), 250);
}

TEST(CaptionInstallTest, FramelessDialogKeepsItsModality)
{
    CaptionDialog dialog(129);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.Create();
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The modality set before Create survives the switch to a frameless window, and the dialog
    // ends up shown.
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(CaptionInstallTest, SizableDialogKeepsAResizeGripAndAThickFrame)
{
    CaptionDialog details(131);
    details.Create();
    auto* grip = details.findChild<QSizeGrip*>();
    ASSERT_NE(grip, nullptr);
    EXPECT_TRUE(grip->isVisible());
    // The sizable template 131 gets a visible size grip, a 4-pixel frame and a size range.
    // Template 129 gets no grip and a 3-pixel frame.
    EXPECT_EQ(details.m_paintTitle.GetMetrics().nFrame, 4);
    EXPECT_NE(details.minimumSize(), details.maximumSize());

    CaptionDialog result(129);
    result.Create();
    EXPECT_EQ(result.findChild<QSizeGrip*>(), nullptr);
    EXPECT_EQ(result.m_paintTitle.GetMetrics().nFrame, 3);
}

TEST(CaptionInstallTest, SizableDialogResizesFromItsEdges)
{
    CaptionDialog details(131);
    details.Create();
    details.setGeometry(100, 100, 700, 450);
    QWidget* area = details.ClientArea();
    const QRect start = details.geometry();

    const QPoint leftEdge(1, area->height() / 2);
    // One pixel in from the left of the client area counts as the left edge, while the centre
    // counts as no edge.
    EXPECT_EQ(details.m_paintTitle.GetResizeBorder().EdgesAt(leftEdge), Qt::LeftEdge);
    EXPECT_EQ(details.m_paintTitle.GetResizeBorder().EdgesAt(QPoint(area->width() / 2, area->height() / 2)),
              Qt::Edges());
    SendMouse(area, QEvent::MouseButtonPress, leftEdge);
    SendMouse(area, QEvent::MouseMove, leftEdge + QPoint(-20, 5), Qt::LeftButton);
    SendMouse(area, QEvent::MouseButtonRelease, leftEdge + QPoint(-20, 5));
    // Dragging the left edge 20 pixels left moves only the left side, so the window is 20 pixels
    // wider. The 5-pixel vertical movement is ignored.
    EXPECT_EQ(details.geometry(), start.adjusted(-20, 0, 0, 0));

    const QRect wider = details.geometry();
    const QPoint bottomEdge(area->width() / 2, area->height() - 2);
    SendMouse(area, QEvent::MouseButtonPress, bottomEdge);
    SendMouse(area, QEvent::MouseMove, bottomEdge + QPoint(0, 30), Qt::LeftButton);
    SendMouse(area, QEvent::MouseButtonRelease, bottomEdge + QPoint(0, 30));
    // Dragging the bottom edge down 30 pixels grows only the height, and the hand resize ends with
    // the release.
    EXPECT_EQ(details.geometry(), wider.adjusted(0, 0, 0, 30));
    EXPECT_FALSE(details.m_paintTitle.GetResizeBorder().IsResizingByHand());

    CaptionDialog fixed(129);
    fixed.Create();
    // A dialog that is not sizable does not attach the resize border.
    EXPECT_FALSE(fixed.m_paintTitle.GetResizeBorder().IsHooked());
}

TEST(CaptionInstallTest, DetachingGivesTheWindowItsOwnTitleBarBack)
{
    CaptionDialog dialog(129);
    dialog.Create();
    const int framedHeight = dialog.height();
    // A null window undoes the install: the frame comes back, the strip goes, the strip height is
    // removed, the hook leaves and the timer stops.
    dialog.m_paintTitle.Install(nullptr);
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog.CaptionStrip(), nullptr);
    EXPECT_EQ(dialog.height(), framedHeight - dialog.m_paintTitle.GetStripHeight());
    EXPECT_EQ(CMsgHook::FindHook(&dialog), nullptr);
    EXPECT_FALSE(dialog.m_paintTitle.IsTimerRunning());
}

TEST_F(CaptionDialogTest, RenderedCaptionShowsGradientButtonAndTitle)
{
    const QImage active = Painter().RenderCaption(true);
    const QRect caption = Painter().GetCaptionRect();
    ASSERT_EQ(active.size(), caption.size());
    const CPaintTitle::CaptionLayout layout = Painter().GetCaptionLayout(caption.width(), caption.height());

    // Sweep at the left edge: black there, the blue highlight just right of it.
    EXPECT_EQ(PixelAt(active, 0, 0), Rgb(0, 0, 0));
    // The highlight sits just right of the first band, whose width is the caption width divided by
    // 64.
    EXPECT_GT(BlueOf(PixelAt(active, caption.width() / 64 + 1, 0)), 200);
    // The close button's face, inside its raised edge.
    EXPECT_EQ(PixelAt(active, layout.rcClose.left() + 2, layout.rcClose.top() + 2),
              FromQColor(QApplication::palette().color(QPalette::Button)));
    // Without an icon the title starts four pixels in, in white on the dark sweep.
    EXPECT_TRUE(layout.rcIcon.isEmpty());
    EXPECT_EQ(layout.rcTitle.left(), 4);
    EXPECT_EQ(layout.strTitle, QStringLiteral("Result of the compression"));
    EXPECT_TRUE(ContainsColor(active, layout.rcTitle, Rgb(255, 255, 255)));
    // The title is indented, so the first four columns contain no white.
    EXPECT_FALSE(ContainsColor(active, QRect(0, 0, 4, caption.height()), Rgb(255, 255, 255)));

    const QImage inactive = Painter().RenderCaption(false);
    EXPECT_TRUE(ContainsColor(inactive, layout.rcTitle, Rgb(192, 192, 192)));
    EXPECT_FALSE(ContainsColor(inactive, layout.rcTitle, Rgb(255, 255, 255)));
}

TEST_F(CaptionDialogTest, LongTitleEndsWithAnEllipsis)
{
    m_dialog.setWindowTitle(QString(300, QLatin1Char('W')));
    const QRect caption = Painter().GetCaptionRect();
    const CPaintTitle::CaptionLayout layout = Painter().GetCaptionLayout(caption.width(), caption.height());
    // A title of 300 W's cannot fit, so it is cut and ends with the ellipsis character U+2026,
    // stopping at least two pixels left of the close button.
    EXPECT_TRUE(layout.strTitle.endsWith(QChar(0x2026))) << layout.strTitle.toStdString();
    EXPECT_LT(layout.strTitle.size(), 300);
    EXPECT_LE(layout.rcTitle.right(), layout.rcClose.left() - 2);
}

TEST_F(CaptionDialogTest, CacheIsEmptiedOnTitleChangeAndOnEachTick)
{
    Painter().RenderCaption(true);
    ASSERT_TRUE(Painter().HasCachedCaption(true));

    m_dialog.setWindowTitle(QStringLiteral("New title"));
    EXPECT_FALSE(Painter().HasCachedCaption(true));
    EXPECT_EQ(Painter().GetTitle(), QStringLiteral("New title"));
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("New title")) << "the window still takes its title";

    Painter().RenderCaption(true);
    // OnTimer returns true for a timer id that is not its own and leaves the cache alone. It
    // returns false for its own tick and empties the cache.
    EXPECT_TRUE(Painter().OnTimer(Painter().GetTimerId() + 1)) << "another timer is handed on";
    EXPECT_TRUE(Painter().HasCachedCaption(true));
    EXPECT_FALSE(Painter().OnTimer(Painter().GetTimerId()));
    EXPECT_FALSE(Painter().HasCachedCaption(true));

    Painter().RenderCaption(true);
    QEvent themeChange(QEvent::ThemeChange);
    // A theme change also empties the cache.
    QCoreApplication::sendEvent(&m_dialog, &themeChange);
    EXPECT_FALSE(Painter().HasCachedCaption(true));
}

TEST(CaptionTimerTest, PaintersTimerEventsAreTicksOthersReachTheWindow)
{
    class TimerDialog : public CaptionDialog {
    public:
        TimerDialog() : CaptionDialog(129) {}
        std::vector<int> m_timers;

    protected:
        void timerEvent(QTimerEvent* event) override { m_timers.push_back(event->timerId()); }
    };
    TimerDialog dialog;
    dialog.Create();
    CPaintTitle& painter = dialog.m_paintTitle;
    ASSERT_NE(painter.GetSystemTimerId(), 0);
    painter.RenderCaption(true);

    // The painter's own system timer event empties the cache and is not passed on to the dialog's
    // timerEvent.
    QTimerEvent own(painter.GetSystemTimerId());
    QCoreApplication::sendEvent(&dialog, &own);
    EXPECT_FALSE(painter.HasCachedCaption(true));
    EXPECT_TRUE(dialog.m_timers.empty()) << "the painter's tick is its own";

    const int otherId = painter.GetSystemTimerId() + 1000;
    QTimerEvent other(otherId);
    QCoreApplication::sendEvent(&dialog, &other);
    // A timer event with any other id reaches the dialog unchanged.
    EXPECT_EQ(dialog.m_timers, std::vector<int>{otherId});
}

TEST_F(CaptionDialogTest, WindowFrameIsPaintedAroundTheControls)
{
    const QImage window = m_dialog.grab().toImage();
    const QPalette palette = m_dialog.palette();
    const int middle = window.width() / 2;
    // A raised frame: light outer top-left edge, shadow on the outer bottom-right.
    const QRgb light = palette.color(QPalette::Light).rgb();
    const QRgb shadow = palette.color(QPalette::Shadow).rgb();
    ASSERT_NE(light, shadow);
    // A raised frame: the Light colour on the outer left and top edges, and the Shadow colour on
    // the outer bottom and right edges.
    EXPECT_EQ(window.pixel(0, window.height() / 2), light);
    EXPECT_EQ(window.pixel(middle, 0), light);
    EXPECT_EQ(window.pixel(middle, window.height() - 1), shadow);
    EXPECT_EQ(window.pixel(window.width() - 1, window.height() / 2), shadow);
}

TEST_F(CaptionDialogTest, TickMovesTheHighlightOfTheShownCaption)
{
    const QImage first = Strip()->grab().toImage();
    Painter().OnTimer(Painter().GetTimerId());
    const QImage second = Strip()->grab().toImage();
    // Position 40 is two of kStandardSweep's 20-pixel steps from the start, and the two grabs
    // differ.
    EXPECT_EQ(Painter().GetSweepPosition(), 40);
    EXPECT_NE(first, second);
}

TEST_F(CaptionDialogTest, ActivationFollowsTheWindowButNotWhileDisabled)
{
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&m_dialog, &deactivate);
    EXPECT_FALSE(Painter().IsActive());
    EXPECT_FALSE(Strip()->IsShownActive());

    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&m_dialog, &activate);
    EXPECT_TRUE(Painter().IsActive());
    EXPECT_TRUE(Strip()->IsShownActive());

    // Disabling the window shows the caption inactive, and an activation event does not change
    // that while the window stays disabled.
    m_dialog.setEnabled(false);
    EXPECT_FALSE(Painter().IsActive());
    QCoreApplication::sendEvent(&m_dialog, &activate);
    EXPECT_FALSE(Painter().IsActive());
}

TEST_F(CaptionDialogTest, CloseButtonClosesAsEscDoes)
{
    // Letting go away from the button takes the click back.
    SendMouse(Strip(), QEvent::MouseButtonPress, CloseButtonPoint());
    SendMouse(Strip(), QEvent::MouseMove, TitlePoint(), Qt::LeftButton);
    SendMouse(Strip(), QEvent::MouseButtonRelease, TitlePoint());
    // Releasing the button away from the close button cancels the click, so the dialog stays open.
    EXPECT_TRUE(m_dialog.isVisible());

    SendMouse(Strip(), QEvent::MouseButtonPress, CloseButtonPoint());
    SendMouse(Strip(), QEvent::MouseButtonRelease, CloseButtonPoint());
    EXPECT_FALSE(m_dialog.isVisible());
    // A full click on the close button closes the dialog with kIdCancel.
    EXPECT_EQ(m_dialog.result(), TemplateDialog::kIdCancel);
}

TEST_F(CaptionDialogTest, DraggingTheTitleMovesTheWindow)
{
    m_dialog.move(100, 100);
    const QPoint before = m_dialog.pos();
    SendMouse(Strip(), QEvent::MouseButtonPress, TitlePoint());
    SendMouse(Strip(), QEvent::MouseMove, TitlePoint() + QPoint(30, 20), Qt::LeftButton);
    SendMouse(Strip(), QEvent::MouseButtonRelease, TitlePoint() + QPoint(30, 20));
    // The window moves by exactly the drag offset, and moving by hand ends with the release.
    EXPECT_EQ(m_dialog.pos(), before + QPoint(30, 20));
    EXPECT_FALSE(Strip()->IsMovingByHand());
}

TEST_F(CaptionDialogTest, SystemMenuOpensOnRightClickAndDeliversCommands)
{
    CSystemMenu* menu = CSystemMenu::GetSystemMenu(&m_dialog);
    // GetSystemMenu returns the same menu on each call for one window.
    EXPECT_EQ(CSystemMenu::GetSystemMenu(&m_dialog), menu) << "one menu per window";
    menu->AppendSeparator();
    menu->AppendMenu(16, QStringLiteral("About Tersiva..."));
    std::vector<int> commands;
    QObject::connect(menu, &CSystemMenu::sysCommand, [&](int command) { commands.push_back(command); });

    SendMouse(Strip(), QEvent::MouseButtonPress, TitlePoint(), Qt::RightButton);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    // Execute emits sysCommand for an appended command and returns true, and the window stays
    // open. An id the menu does not have returns false.
    EXPECT_TRUE(menu->Execute(16));
    EXPECT_EQ(commands, std::vector<int>{16});
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_FALSE(menu->Execute(99));

    // kScClose closes the dialog with kIdCancel.
    EXPECT_TRUE(menu->Execute(CSystemMenu::kScClose));
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_EQ(m_dialog.result(), TemplateDialog::kIdCancel);
}

TEST(CaptionInstallTest, WindowWithoutSystemMenuHasNoCloseButton)
{
    // The compression progress window has a caption but no system menu.
    CaptionDialog progress(103);
    progress.Create();
    const QRect caption = progress.m_paintTitle.GetCaptionRect();
    const CPaintTitle::CaptionLayout layout = progress.m_paintTitle.GetCaptionLayout(caption.width(), caption.height());
    EXPECT_TRUE(layout.rcClose.isEmpty());
    // With no close button the title runs to two pixels before the caption's right end. right() is
    // inclusive, hence the extra -1.
    EXPECT_EQ(layout.rcTitle.right(), caption.width() - 2 - 1);
}

TEST(CaptionInstallTest, TimerOperationsFollowTheWindow)
{
    CPaintTitle painter;
    painter.SetSweepGradient(CPaintTitle::kStandardSweep);
    EXPECT_FALSE(painter.IsTimerRunning()) << "no timer before a window is attached";

    CaptionDialog dialog(129);
    dialog.Create();
    CPaintTitle& attached = dialog.m_paintTitle;
    // SetTimerInterval and SetGradientMode each return the previous value: 250 and kModeSweep
    // after installation.
    EXPECT_EQ(attached.SetTimerInterval(100), 250);
    EXPECT_TRUE(attached.IsTimerRunning());
    attached.StopTimer();
    EXPECT_FALSE(attached.IsTimerRunning());
    attached.StartTimer();
    EXPECT_TRUE(attached.IsTimerRunning());
    EXPECT_EQ(attached.SetGradientMode(CPaintTitle::kModeLinear), CPaintTitle::kModeSweep);
}

} // namespace
