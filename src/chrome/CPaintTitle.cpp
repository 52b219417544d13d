/*
 * Draws a custom caption for a window by hooking its events and, for a TemplateDialog with the
 * "caption" style, replacing the window manager's title bar with a CCaptionStrip that is given
 * this painter. Install hooks the window, reads its title and activation, attaches the strip and
 * starts the sweep timer when the sweep mode is in use. RenderCaption paints the gradient
 * background, icon, caption buttons and elided title into one image per activation state, cached
 * until the caption rectangle changes or EmptyCache runs. Events on the window (activation, title,
 * icon, state, theme, timer) update state, drop the cache and call Redraw, mostly after handing
 * the event on with Default().
 */
#include "chrome/CPaintTitle.h"

#include "chrome/CCaptionStrip.h"
#include "chrome/CSystemMenu.h"
#include "platform/gui/TemplateDialog.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QTimerEvent>
#include <QWidget>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace {

// The title is read with at most this many characters, as the window text
// buffer of the caption always was.
constexpr int kMaxTitle = 1000;

// Null for a null window or for any widget that is not a TemplateDialog.
const TemplateDialog* AsTemplateDialog(const QWidget* window)
{
    return qobject_cast<const TemplateDialog*>(window);
}

// False when the window is not a TemplateDialog, so plain widgets never count as having a caption,
// system menu or sizing border.
bool HasTemplateStyle(const QWidget* window, const char* style)
{
    const TemplateDialog* dialog = AsTemplateDialog(window);
    return dialog && dialog->Template().HasStyle(QLatin1String(style));
}

/// The desktop's caption font: the face the window manager would use.
QFont SystemCaptionFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return font;
}

// QFontInfo gives the pixel size the caption font really resolved to, even when it was set in
// points; the result is kept at least 1 so setPixelSize always gets a valid size.
QFont MakeTitleFont(const QFont& captionFont)
{
    QFont font(QStringLiteral("Arial"));
    font.setWeight(QFont::Bold);
    font.setPixelSize(std::max(1, QFontInfo(captionFont).pixelSize()));
    return font;
}

// Truncates toward zero before clamping, so 127.9 becomes 127 and -3.2 becomes 0.
int Channel(double value)
{
    return std::clamp(static_cast<int>(value), 0, 255);
}

// Interpolates each channel separately: s 0 gives `from`, s 1 gives `to`; from Rgb(0,0,0) to
// Rgb(255,0,0) at s 0.5 gives Rgb(127,0,0).
ColorRef Blend(ColorRef from, ColorRef to, double s)
{
    return Rgb(Channel(RedOf(from) + s * (RedOf(to) - RedOf(from))),
               Channel(GreenOf(from) + s * (GreenOf(to) - GreenOf(from))),
               Channel(BlueOf(from) + s * (BlueOf(to) - BlueOf(from))));
}

} // namespace

// Maps the active palette's Highlight, Dark, HighlightedText and Window roles to the four caption
// colours.
CPaintTitle::SystemColors CPaintTitle::SystemColors::FromPalette(const QPalette& palette)
{
    SystemColors colors;
    colors.clrActiveCaption = FromQColor(palette.color(QPalette::Active, QPalette::Highlight));
    colors.clrInactiveCaption = FromQColor(palette.color(QPalette::Active, QPalette::Dark));
    colors.clrCaptionText = FromQColor(palette.color(QPalette::Active, QPalette::HighlightedText));
    colors.clrInactiveCaptionText = FromQColor(palette.color(QPalette::Active, QPalette::Window));
    return colors;
}

// m_sysColors is set in the initialiser list because SetLinearGradient below takes its default end
// colour from it.
CPaintTitle::CPaintTitle()
    : m_sysColors(SystemColors::FromPalette(QApplication::palette()))
{
    SetSteps(GetDefaultSteps());
    // Must be false before SetSweepGradient, whose SetGradientMode calls StartTimer; with no
    // window hooked yet no timer is started.
    m_bTimerRunning = false;
    m_bPaintWhenMinimised = true;
    m_nTimerInterval = 250;
    // Both gradients get their defaults here; the linear mode set last is the one in effect.
    SetSweepGradient(kColorDefault, kColorDefault, kColorDefault, 20, true, true);
    SetLinearGradient(kColorDefault, kColorDefault, true);
    SetGradientMode(kModeLinear);
    SetTimerId(42);
}

// The timer is stopped while the window is still hooked, since StopTimer needs the hooked window
// to kill it.
CPaintTitle::~CPaintTitle()
{
    if (IsHooked()) {
        StopTimer();
        // False leaves the window as it is rather than restoring its title bar; the strip only
        // loses its painter.
        DetachStrip(false);
        Hook(nullptr);
    }
}

CCaptionStrip* CPaintTitle::GetStrip() const
{
    return static_cast<CCaptionStrip*>(m_pStrip.data());
}

QWidget* CPaintTitle::GetWindow() const
{
    return qobject_cast<QWidget*>(GetHookedWindow());
}

// The previous window, when there is one, loses its timer and gets its title bar back before Hook
// moves this hook; a null window detaches the hook. Always returns true.
bool CPaintTitle::Install(QWidget* window, ColorRef clrActiveText, ColorRef clrInactiveText, bool bPaintWhenMinimised)
{
    if (IsHooked() && GetWindow() != window) {
        StopTimer();
        DetachStrip(true);
    }
    if (window)
        m_strTitle = window->windowTitle().left(kMaxTitle);
    m_clrActiveText = clrActiveText;
    m_clrInactiveText = clrInactiveText;
    m_bPaintWhenMinimised = bPaintWhenMinimised;
    if (window)
        m_bActive = window->isActiveWindow();
    Hook(window);
    EmptyCache();
    if (window) {
        AttachStrip(window);
        // A sweep set before any window was hooked could not start its timer, so it starts here.
        if (m_nGradientMode == kModeSweep)
            StartTimer();
    }
    return true;
}

// Does nothing unless the window is a TemplateDialog with the "caption" style; a strip the dialog
// already shows is reused and just pointed at this painter again.
void CPaintTitle::AttachStrip(QWidget* window)
{
    auto* dialog = qobject_cast<TemplateDialog*>(window);
    if (!dialog || !HasCaption())
        return;
    if (m_pStrip && dialog->CaptionStrip() == m_pStrip) {
        GetStrip()->SetPainter(this);
        return;
    }
    // The window manager's title bar gives way to the strip; a frameless
    // window keeps its modality and its place among the owner's windows.
    const bool wasVisible = dialog->isVisible();
    const Qt::WindowModality modality = dialog->windowModality();
    // Changing the window flags hides a visible widget, which is why the visibility is saved above
    // and the dialog shown again at the end.
    dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint);
    dialog->setWindowModality(modality);
    auto* strip = new CCaptionStrip(this, dialog);
    m_pStrip = strip;
    // The strip gets the full height of frame plus caption, as GetStripHeight computes it.
    dialog->SetCaptionStrip(strip, GetStripHeight());
    if (HasSystemMenu())
        CSystemMenu::GetSystemMenu(dialog);
    // A frameless window has no border to drag, so a "sizing" dialog gets a size grip and the
    // resize border instead.
    if (dialog->Template().HasStyle(QStringLiteral("sizing"))) {
        dialog->setSizeGripEnabled(true);
        m_resizeBorder.Attach(dialog->ClientArea(), dialog);
    }
    strip->ShowCaption(m_bActive);
    if (wasVisible)
        dialog->show();
}

// With bRestoreWindow the dialog drops the strip, gets its window manager frame back and is shown
// again if it was visible; in every case the strip stops referring to this painter.
void CPaintTitle::DetachStrip(bool bRestoreWindow)
{
    if (!m_pStrip)
        return;
    GetStrip()->SetPainter(nullptr);
    m_resizeBorder.Hook(nullptr);
    auto* dialog = qobject_cast<TemplateDialog*>(GetWindow());
    // While the dialog object is being destroyed its widgets must not be
    // re-laid out; the strip then simply goes with the window.
    if (bRestoreWindow && dialog && dialog->CaptionStrip() == m_pStrip) {
        const bool wasVisible = dialog->isVisible();
        const Qt::WindowModality modality = dialog->windowModality();
        dialog->SetCaptionStrip(nullptr, 0);
        dialog->setWindowFlags(dialog->windowFlags() & ~Qt::FramelessWindowHint);
        dialog->setWindowModality(modality);
        if (wasVisible)
            dialog->show();
    }
    m_pStrip = nullptr;
}

// Returns the previous mode. Choosing the sweep restarts the timer and puts the highlight back at
// the left edge moving right.
int CPaintTitle::SetGradientMode(int nMode)
{
    const int previous = m_nGradientMode;
    m_nGradientMode = nMode;
    if (nMode == kModeSweep) {
        StartTimer();
        m_nSweepPos = 0;
        m_nSweepDirection = 1;
    }
    EmptyCache();
    Redraw();
    return previous;
}

// A default right colour takes the left colour; the call always switches to the sweep mode and
// returns true.
bool CPaintTitle::SetSweepGradient(ColorRef clrLeft, ColorRef clrHighlight, ColorRef clrRight, int nSpeed,
                                   bool bSmooth, bool bInactiveGradient)
{
    m_nSweepPos = 0;
    m_nSweepSpeed = nSpeed;
    m_clrSweepHighlight = clrHighlight;
    m_bSweepSmooth = bSmooth;
    m_nSweepDirection = 1;
    m_clrSweepLeft = clrLeft;
    m_clrSweepRight = clrRight == kColorDefault ? clrLeft : clrRight;
    m_bSweepInactiveGradient = bInactiveGradient;
    SetGradientMode(kModeSweep);
    return true;
}

bool CPaintTitle::SetSweepGradient(const SweepGradient& settings)
{
    return SetSweepGradient(settings.clrLeft, settings.clrHighlight, settings.clrRight, settings.nSpeed,
                            settings.bSmooth, settings.bInactiveGradient);
}

bool CPaintTitle::SetLinearGradient(ColorRef clrStart, ColorRef clrEnd, bool bInactiveGradient)
{
    // Defaults: the end is the system's active caption colour and the start black; the call
    // switches to the linear mode.
    m_clrLinearEnd = clrEnd == kColorDefault ? m_sysColors.clrActiveCaption : clrEnd;
    m_clrLinearStart = clrStart == kColorDefault ? Rgb(0, 0, 0) : clrStart;
    m_bLinearInactiveGradient = bInactiveGradient;
    SetGradientMode(kModeLinear);
    return true;
}

int CPaintTitle::SetSteps(int nSteps)
{
    const int previous = m_nSteps;
    // Kept at least 1 so BandWidth never divides by zero.
    m_nSteps = std::max(1, nSteps);
    EmptyCache();
    return previous;
}

// Width of one gradient band, at least 1 pixel: 500 wide in 10 steps gives 50, 500 wide in 1000
// steps gives 1 instead of 0.
int CPaintTitle::BandWidth(int nWidth, int nSteps)
{
    const int band = nSteps > 0 ? nWidth / nSteps : nWidth;
    return band <= 1 ? 1 : band;
}

// Returns the previous id; OnTimer only reacts to this id.
int CPaintTitle::SetTimerId(int nId)
{
    const int previous = m_nTimerId;
    m_nTimerId = nId;
    return previous;
}

// A running timer is replaced so the interval in force is the current one; startTimer answering 0
// leaves the timer marked as not running.
bool CPaintTitle::StartTimer()
{
    if (m_bTimerRunning)
        StopTimer();
    if (QObject* window = GetHookedWindow()) {
        m_nQtTimerId = window->startTimer(m_nTimerInterval);
        m_bTimerRunning = m_nQtTimerId != 0;
    }
    return true;
}

bool CPaintTitle::StopTimer()
{
    QObject* window = GetHookedWindow();
    if (window && m_nQtTimerId != 0)
        window->killTimer(m_nQtTimerId);
    m_nQtTimerId = 0;
    m_bTimerRunning = false;
    return true;
}

// A running timer is restarted at once with the new interval; a stopped one keeps it for the next
// start.
int CPaintTitle::SetTimerInterval(int nMilliseconds)
{
    const int previous = m_nTimerInterval;
    m_nTimerInterval = nMilliseconds;
    if (m_bTimerRunning)
        StartTimer();
    return previous;
}

// True means the timer is not this painter's and the event should go on to the window; false means
// it was handled.
bool CPaintTitle::OnTimer(int nIdEvent)
{
    if (nIdEvent != m_nTimerId)
        return true;
    // A linear caption never changes, so only the sweep is rendered anew.
    if (m_nGradientMode == kModeSweep) {
        EmptyCache();
        Redraw();
    }
    return false;
}

// The cached rectangle is reset too, so the next RenderCaption measures the caption again.
void CPaintTitle::EmptyCache()
{
    m_rcCachedCaption = QRect();
    m_bmpActive = QImage();
    m_bmpInactive = QImage();
}

bool CPaintTitle::HasCachedCaption(bool bActive) const
{
    return !(bActive ? m_bmpActive : m_bmpInactive).isNull();
}

void CPaintTitle::SetSystemColors(const SystemColors& colors)
{
    m_sysColors = colors;
    EmptyCache();
    Redraw();
}

bool CPaintTitle::HasCaption() const
{
    return HasTemplateStyle(GetWindow(), "caption");
}

bool CPaintTitle::IsToolWindow() const
{
    const QWidget* window = GetWindow();
    if (!window)
        return false;
    // A Qt tool window or a template with the "toolwindow" style gets the smaller caption.
    return (window->windowFlags() & Qt::WindowType_Mask) == Qt::Tool || HasTemplateStyle(window, "toolwindow");
}

bool CPaintTitle::HasSystemMenu() const
{
    return HasTemplateStyle(GetWindow(), "sysmenu");
}

// With a title font 16 pixels high a normal caption is 21 high (15 or 17 for a tool window), its
// buttons 20 by 20, and the frame 4 with "sizing", else 3.
CPaintTitle::CaptionMetrics CPaintTitle::GetMetrics() const
{
    CaptionMetrics metrics;
    metrics.nFrame = HasTemplateStyle(GetWindow(), "sizing") ? 4 : 3;
    const QFontMetrics title(MakeTitleFont(SystemCaptionFont()));
    // A caption five pixels taller than its text, and never lower than the
    // classic 19 (15 for a tool window's small caption).
    metrics.nCaptionHeight = IsToolWindow() ? std::max(15, title.height() + 1) : std::max(19, title.height() + 5);
    metrics.nButtonWidth = metrics.nCaptionHeight - 1;
    metrics.nButtonHeight = metrics.nCaptionHeight - 1;
    return metrics;
}

// Frame above the caption plus the caption itself: 3 + 21 = 24 without sizing.
int CPaintTitle::GetStripHeight() const
{
    const CaptionMetrics metrics = GetMetrics();
    return metrics.nFrame + metrics.nCaptionHeight;
}

// Empty when there is no window or no caption; for a 300 wide window with frame 3 and caption 21
// the result is QRect(3, 3, 294, 20).
QRect CPaintTitle::GetCaptionRect() const
{
    const QWidget* window = GetWindow();
    if (!window || !HasCaption())
        return QRect();
    const CaptionMetrics metrics = GetMetrics();
    // The caption's bottom row is the border line below it.
    return QRect(metrics.nFrame, metrics.nFrame, std::max(0, window->width() - 2 * metrics.nFrame),
                 metrics.nCaptionHeight - 1);
}

// Coordinates are relative to the caption. Buttons are laid out from the right: close, then
// maximise a whole button width further left, then minimise only buttonWidth - 2 further, so it
// touches maximise. With width 294 and buttons 20 wide: close 274..291, maximise 254..271,
// minimise 236..253, and the title runs from 22 (with icon) to 233.
CPaintTitle::CaptionLayout CPaintTitle::GetCaptionLayout(int nWidth, int nHeight)
{
    CaptionLayout layout;
    const QWidget* window = GetWindow();
    const CaptionMetrics metrics = GetMetrics();
    const int buttonWidth = metrics.nButtonWidth;
    const int buttonHeight = metrics.nButtonHeight;
    const bool hasIcon = window && !window->windowIcon().isNull();
    if (hasIcon)
        layout.rcIcon = QRect(2, 1, buttonWidth - 2, buttonHeight - 2);

    int lastLeft = nWidth;
    if (HasSystemMenu()) {
        QRect rc(nWidth - buttonWidth, 2, buttonWidth - 2, buttonHeight - 4);
        layout.rcClose = rc;
        lastLeft = rc.left();
        const bool hasMax = HasTemplateStyle(window, "maximizebox")
            || (window && window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        const bool hasMin = HasTemplateStyle(window, "minimizebox")
            || (window && window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        if (hasMax || hasMin) {
            rc.translate(-buttonWidth, 0);
            layout.rcMaximize = rc;
            // A window with only a minimise box still shows a maximise button, drawn greyed.
            layout.bMaximizeInactive = hasMin && !hasMax;
            layout.bMaximized = window && window->isMaximized();
            lastLeft = rc.left();
        }
        if (hasMin) {
            rc.translate(-(buttonWidth - 2), 0);
            layout.rcMinimize = rc;
            lastLeft = rc.left();
        }
    }
    const int left = hasIcon ? 2 + buttonWidth : 2 + 2;
    layout.rcTitle = QRect(QPoint(left, 0), QPoint(lastLeft - 2 - 1, nHeight - 1));
    // Fonts are created lazily, so after DeleteFonts the next layout rebuilds them from the
    // current desktop font.
    if (!m_fontTitle)
        CreateFonts();
    const QFontMetrics fm(*m_fontTitle);
    // The title is cut with an ellipsis to the space left between icon and buttons; a negative
    // width becomes 0.
    layout.strTitle = fm.elidedText(m_strTitle, Qt::ElideRight, std::max(0, layout.rcTitle.width()));
    return layout;
}

// Takes a point in window coordinates; buttons are tested before the icon, and the title area
// answers kNoButton like a point outside the caption.
CPaintTitle::CaptionButton CPaintTitle::HitTest(const QPoint& windowPos)
{
    const QRect caption = GetCaptionRect();
    if (!caption.contains(windowPos))
        return kNoButton;
    const QPoint pos = windowPos - caption.topLeft();
    const CaptionLayout layout = GetCaptionLayout(caption.width(), caption.height());
    if (layout.rcClose.contains(pos))
        return kCloseButton;
    if (layout.rcMaximize.contains(pos))
        return kMaximizeButton;
    if (layout.rcMinimize.contains(pos))
        return kMinimizeButton;
    if (layout.rcIcon.contains(pos))
        return kIconArea;
    return kNoButton;
}

void CPaintTitle::CreateFonts()
{
    m_fontCaption = SystemCaptionFont();
    m_fontTitle = MakeTitleFont(*m_fontCaption);
}

void CPaintTitle::DeleteFonts()
{
    m_fontCaption.reset();
    m_fontTitle.reset();
    EmptyCache();
}

// HSL lightness on a 0..240 scale, rounded: black gives 0, white 240, pure blue Rgb(0,0,255) gives
// 120.
int CPaintTitle::Lightness(ColorRef color)
{
    const int r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
    const int largest = std::max({r, g, b});
    const int smallest = std::min({r, g, b});
    return ((largest + smallest) * 240 + 255) / 510;
}

void CPaintTitle::FillBand(QPainter& dc, int x, int y, int nWidth, int nHeight, ColorRef color)
{
    dc.fillRect(x, y, nWidth, nHeight, ToQColor(color));
}

// Inactive text uses the set colour or the system's inactive caption text. Active text uses the
// set colour, or else the system caption text, unless that lies too close in lightness to the
// gradient's reference colour.
ColorRef CPaintTitle::GetTitleColor(bool bActive) const
{
    if (!bActive)
        return m_clrInactiveText == kColorDefault ? m_sysColors.clrInactiveCaptionText : m_clrInactiveText;
    if (m_clrActiveText != kColorDefault)
        return m_clrActiveText;
    ColorRef text = m_sysColors.clrCaptionText;
    ColorRef background = 0;
    if (m_nGradientMode == kModeLinear)
        background = m_clrLinearStart;
    else if (m_nGradientMode == kModeSweep)
        // Deliberately the colour numbers added and divided, not the channels
        // averaged: the reference keeps the look the captions always had.
        background = (m_clrSweepLeft + m_clrSweepRight + m_clrSweepHighlight) / 3;
    const int backgroundLightness = Lightness(background);
    // Fewer than 90 lightness units apart counts as unreadable: the text becomes white on a dark
    // background (90 or less) and black on a light one.
    if (std::abs(Lightness(text) - backgroundLightness) < 90)
        text = backgroundLightness <= 90 ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
    return text;
}

// Without the inactive gradient an inactive caption is one flat colour. Otherwise the right sixth
// is filled with the end colour and the rest is banded from there to the start, the start weight
// growing with the square of the distance from the split.
bool CPaintTitle::PaintLinear(bool bActive, QPainter& dc, int nWidth, int nHeight)
{
    ColorRef start;
    ColorRef end;
    if (bActive) {
        start = m_clrLinearStart;
        end = m_clrLinearEnd;
    } else if (!m_bLinearInactiveGradient) {
        FillBand(dc, 0, 0, nWidth, nHeight, m_sysColors.clrInactiveCaption);
        return true;
    } else {
        start = Rgb(0, 0, 0);
        end = m_sysColors.clrInactiveCaption;
    }
    // For width 600 and 10 steps: split 500, bands 50 wide; the band at 450..500 is 1% of the way
    // to the start, the one at 50..100 81%, and 0..50 is the start colour itself.
    const unsigned split = (static_cast<unsigned>(std::max(0, nWidth)) * 5u) / 6u;
    FillBand(dc, static_cast<int>(split), 0, nWidth - static_cast<int>(split), nHeight, end);
    const int band = BandWidth(static_cast<int>(split), m_nSteps);
    int x = static_cast<int>(split);
    int d = 0;
    const double splitSquared = static_cast<double>(split) * split;
    while (x > band) {
        d += band;
        x -= band;
        const double f = (static_cast<double>(d) * d) / splitSquared;
        const ColorRef color = Rgb(Channel(RedOf(end) - f * (RedOf(end) - RedOf(start))),
                                   Channel(GreenOf(end) - f * (GreenOf(end) - GreenOf(start))),
                                   Channel(BlueOf(end) - f * (BlueOf(end) - BlueOf(start))));
        FillBand(dc, x, 0, band, nHeight, color);
    }
    // Whatever the loop leaves, at most one band wide, is the plain start colour.
    FillBand(dc, 0, 0, x, nHeight, start);
    return true;
}

// The caption blends left to highlight up to the sweep position and highlight to right after it;
// each call that draws a gradient moves the position one step.
bool CPaintTitle::PaintSweep(bool bActive, QPainter& dc, int nWidth, int nHeight)
{
    ColorRef left;
    ColorRef highlight;
    ColorRef right;
    if (bActive) {
        left = m_clrSweepLeft;
        highlight = m_clrSweepHighlight;
        right = m_clrSweepRight;
    } else if (!m_bSweepInactiveGradient) {
        FillBand(dc, 0, 0, nWidth, nHeight, m_sysColors.clrInactiveCaption);
        return true;
    } else {
        left = right = m_sysColors.clrInactiveCaption;
        highlight = m_clrSweepRight;
    }

    // The position is nudged off both edges so x / p and (x - p) / (nWidth - p) never divide by
    // zero.
    double p = m_nSweepPos;
    if (m_nSweepPos == 0)
        p = 0.0001;
    else if (m_nSweepPos == nWidth)
        p = nWidth - 0.0001;
    const int band = BandWidth(nWidth, m_nSteps);
    // The bands run one band past the right edge so rounding never leaves the last pixels
    // unpainted.
    for (double x = 0; x <= nWidth + band; x += band) {
        ColorRef from;
        ColorRef to;
        double s;
        if (x <= p) {
            from = left;
            to = highlight;
            s = x / p;
        } else {
            from = highlight;
            to = right;
            s = (x - p) / (nWidth - p);
        }
        // sin(s * 1.57) lifts s from 0 to just under 1 along a curve, brightening faster near the
        // edges of each half.
        if (m_bSweepSmooth)
            s = std::sin(s * 1.57);
        FillBand(dc, static_cast<int>(x), 0, band, nHeight, Blend(from, to, s));
    }

    // The highlight bounces between the edges: with width 400 and speed 20 it goes 380, 400, then
    // 420 is clamped back to 400 and the direction turns.
    m_nSweepPos += m_nSweepDirection * m_nSweepSpeed;
    if (m_nSweepPos > nWidth) {
        m_nSweepDirection = -m_nSweepDirection;
        m_nSweepPos = nWidth;
    } else if (m_nSweepPos < 0) {
        m_nSweepDirection = -m_nSweepDirection;
        m_nSweepPos = 0;
    }
    return true;
}

// False when the mode is neither linear nor sweep, leaving the caption black.
bool CPaintTitle::PaintBackground(bool bActive, QPainter& dc, int nWidth, int nHeight)
{
    if (m_nGradientMode == kModeLinear)
        return PaintLinear(bActive, dc, nWidth, nHeight);
    if (m_nGradientMode == kModeSweep)
        return PaintSweep(bActive, dc, nWidth, nHeight);
    return false;
}

// A caption rectangle that differs from the cached one drops both images. An empty caption returns
// the empty image; otherwise a missing image is painted background first, then icon, buttons and
// title on top.
const QImage& CPaintTitle::RenderCaption(bool bActive)
{
    const QRect caption = GetCaptionRect();
    if (caption != m_rcCachedCaption) {
        m_bmpActive = QImage();
        m_bmpInactive = QImage();
        m_rcCachedCaption = caption;
    }
    QImage& bitmap = bActive ? m_bmpActive : m_bmpInactive;
    if (!bitmap.isNull() || caption.isEmpty())
        return caption.isEmpty() ? m_bmpEmpty : bitmap;

    QWidget* window = GetWindow();
    const int width = caption.width();
    const int height = caption.height();
    // Rendered at the screen's own pixel density, so the title stays sharp.
    const qreal ratio = window->devicePixelRatioF();
    // The image is sized in device pixels while painting stays in logical pixels through the
    // device pixel ratio.
    bitmap = QImage(qRound(width * ratio), qRound(height * ratio), QImage::Format_RGB32);
    bitmap.setDevicePixelRatio(ratio);
    bitmap.fill(Qt::black);
    QPainter dc(&bitmap);
    PaintBackground(bActive, dc, width, height);

    const CaptionLayout layout = GetCaptionLayout(width, height);
    if (!layout.rcIcon.isEmpty())
        window->windowIcon().paint(&dc, layout.rcIcon);
    // Buttons in the cached image are always drawn unpushed.
    if (!layout.rcClose.isEmpty())
        DrawCaptionButton(dc, layout.rcClose, kCloseButton, false, false);
    if (!layout.rcMaximize.isEmpty())
        DrawCaptionButton(dc, layout.rcMaximize, kMaximizeButton, layout.bMaximizeInactive, false,
                          layout.bMaximized);
    if (!layout.rcMinimize.isEmpty())
        DrawCaptionButton(dc, layout.rcMinimize, kMinimizeButton, false, false);

    dc.setFont(*m_fontTitle);
    dc.setPen(ToQColor(GetTitleColor(bActive)));
    dc.drawText(layout.rcTitle, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, layout.strTitle);
    return bitmap;
}

// Draws a raised or pushed button and its glyph in a centred square, at least 4 pixels wide. A
// greyed button draws the glyph twice, light one pixel down-right and dark on top, for an etched
// look.
void CPaintTitle::DrawCaptionButton(QPainter& dc, const QRect& rc, CaptionButton button, bool bInactive,
                                    bool bPushed, bool bMaximized)
{
    if (rc.isEmpty())
        return;
    const QPalette palette = QApplication::palette();
    qDrawWinButton(&dc, rc, palette, bPushed, &palette.brush(QPalette::Button));

    // The glyph sits in a square in the middle, one pixel lower and to the
    // right when pushed, as a pressed caption button always drew it.
    const int side = std::max(4, std::min(rc.width(), rc.height()) - 6);
    QRect glyph(0, 0, side, side);
    glyph.moveCenter(rc.center() + (bPushed ? QPoint(1, 1) : QPoint(0, 0)));
    auto drawGlyph = [&](const QColor& color, const QPoint& offset) {
        dc.save();
        dc.translate(offset);
        const int pen = std::max(1, side / 5);
        switch (button) {
        case kCloseButton: {
            dc.setRenderHint(QPainter::Antialiasing, false);
            // pen + 1 parallel lines per stroke make the cross thicker: a 12 pixel glyph gets a
            // pen of 2 and three lines each way.
            for (int w = 0; w < pen + 1; ++w) {
                dc.setPen(color);
                dc.drawLine(glyph.left() + w, glyph.top(), glyph.right() - pen + w, glyph.bottom());
                dc.drawLine(glyph.right() - pen + w, glyph.top(), glyph.left() + w, glyph.bottom());
            }
            break;
        }
        case kMaximizeButton:
            // A maximised window shows two overlapping windows at two thirds size, the back one
            // top right; the front is filled with the button colour so it hides the back one's
            // overlap.
            if (bMaximized) {
                const int small = side * 2 / 3;
                QRect back(glyph.right() - small + 1, glyph.top(), small, small);
                QRect front(glyph.left(), glyph.bottom() - small + 1, small, small);
                for (const QRect& r : {back, front}) {
                    dc.fillRect(r, palette.color(QPalette::Button));
                    dc.setPen(color);
                    dc.drawRect(r.adjusted(0, 0, -1, -1));
                    dc.fillRect(r.left(), r.top(), r.width(), 2, color);
                }
            } else {
                dc.setPen(color);
                dc.drawRect(glyph.adjusted(0, 0, -1, -1));
                dc.fillRect(glyph.left(), glyph.top(), glyph.width(), 2, color);
            }
            break;
        case kMinimizeButton:
            dc.fillRect(glyph.left() + 1, glyph.bottom() - 1, side * 2 / 3, 2, color);
            break;
        default:
            break;
        }
        dc.restore();
    };
    if (bInactive) {
        drawGlyph(palette.color(QPalette::Light), QPoint(1, 1));
        drawGlyph(palette.color(QPalette::Dark), QPoint(0, 0));
    } else {
        drawGlyph(palette.color(QPalette::ButtonText), QPoint(0, 0));
    }
}

void CPaintTitle::DrawWindowFrame(QPainter& dc, const QRect& rc, const QPalette& palette)
{
    qDrawWinPanel(&dc, rc, palette, false, nullptr);
}

// Only shows the caption through the strip; nothing happens without a caption or strip, or while
// minimised unless painting then was asked for.
void CPaintTitle::DrawCaption(bool bActive)
{
    QWidget* window = GetWindow();
    if (!window || !HasCaption() || !m_pStrip)
        return;
    if (window->isMinimized() && !m_bPaintWhenMinimised)
        return;
    GetStrip()->ShowCaption(bActive);
}

void CPaintTitle::ReadTitle()
{
    if (QWidget* window = GetWindow())
        m_strTitle = window->windowTitle().left(kMaxTitle);
}

// A disabled window always looks inactive; an unchanged state returns without redrawing. False
// when there is no caption to care about.
bool CPaintTitle::OnNcActivate(bool bActive)
{
    QWidget* window = GetWindow();
    if (!window || !HasCaption())
        return false;
    if (!window->isEnabled())
        bActive = false;
    if (bActive == m_bActive)
        return true;
    m_bActive = bActive;
    Redraw();
    return true;
}

bool CPaintTitle::OnSetText()
{
    // The title has already changed when Qt reports it; let the window take
    // note first, then draw the caption with the new text.
    const bool result = Default();
    ReadTitle();
    EmptyCache();
    Redraw();
    return result;
}

// Fonts are rebuilt lazily on the next layout and the caption colours are read again from the new
// palette.
void CPaintTitle::OnSettingChange()
{
    DeleteFonts();
    m_sysColors = SystemColors::FromPalette(QApplication::palette());
    Redraw();
}

// Shows the caption active only when the window is both enabled and the active window.
void CPaintTitle::OnEnable()
{
    QWidget* window = GetWindow();
    if (window && window->isEnabled() != m_bActive)
        OnNcActivate(window->isEnabled() && window->isActiveWindow());
}

// Draws the raised frame over the whole window, since a frameless window has none; nothing without
// a strip.
void CPaintTitle::PaintFrame()
{
    QWidget* window = GetWindow();
    if (!window || !m_pStrip)
        return;
    QPainter dc(window);
    DrawWindowFrame(dc, window->rect(), window->palette());
}

// Most events are first handed on with Default() so the window reacts before the caption is
// updated; the result returned is the window's own answer.
bool CPaintTitle::WindowProc(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: {
        // The event reaches the window before the caption is drawn for the new activation state.
        const bool result = Default();
        OnNcActivate(event->type() == QEvent::WindowActivate);
        return result;
    }
    case QEvent::EnabledChange: {
        const bool result = Default();
        OnEnable();
        return result;
    }
    case QEvent::WindowTitleChange:
        return OnSetText();
    case QEvent::ThemeChange:
    case QEvent::ApplicationFontChange:
    case QEvent::ApplicationPaletteChange: {
        // Unlike a caption that only the painter looks after, the window's
        // own widgets must follow a theme change too, so the event goes on.
        OnSettingChange();
        return Default();
    }
    case QEvent::Timer:
        // Only this painter's own running timer is handled here; the window's other timers go on
        // as usual.
        if (m_bTimerRunning && static_cast<QTimerEvent*>(event)->timerId() == m_nQtTimerId) {
            if (OnTimer(m_nTimerId))
                return Default();
            return true;
        }
        return Default();
    case QEvent::WindowStateChange:
    case QEvent::WindowIconChange: {
        // The maximise glyph and the icon are part of the cached caption.
        const bool result = Default();
        EmptyCache();
        Redraw();
        return result;
    }
    case QEvent::Paint: {
        // The window paints its background, then the painter adds the frame
        // that the window manager no longer draws.
        const bool result = Default();
        PaintFrame();
        return result;
    }
    default:
        return Default();
    }
}
