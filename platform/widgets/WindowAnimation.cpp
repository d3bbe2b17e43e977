#include "platform/widgets/WindowAnimation.h"

#include "platform/core/Clock.h"
#include "platform/core/Guard.h"
#include "platform/widgets/X11Window.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace platform {

namespace {

// At most about sixty steps a second, and no more than an opacity of 8 bits has levels: a
// compositor blends at 8 bits a channel, so a step between two levels would show nothing and
// only wake the program. A step that divides the duration, where one is near, ends the fade
// on a tick at its very end (an 8 s fade steps every 32 ms).
constexpr int kMinStepMs = 16;
int stepMs(int durationMs)
{
    const int fewest = std::max(kMinStepMs, durationMs / 255);
    for (int step = fewest; step < 2 * fewest; ++step)
        if (durationMs % step == 0)
            return step;
    return fewest;
}

// How a fade is shown, chosen when it starts.
enum class Fade {
    // The window system blends the window at its opacity (a compositor on X11; the tests'
    // offscreen platform keeps the value): each step sets the opacity alone, the window's
    // pixels stay as they are.
    WindowOpacity,
    // X11 without a compositor, where a window's opacity shows nothing: the window is opaque
    // at once and nothing runs until the fade's end.
    Unseen,
    // Qt's Wayland platform cannot set a window's opacity: the window stays opaque and every
    // call prints a warning, sixty a second here. There the window's own pixels are faded
    // instead, on a surface with an alpha channel that the compositor blends.
    OwnPixels,
};

Fade fadeHere()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return Fade::OwnPixels;
    if (platform == QLatin1String("xcb") && !x11::compositorRuns())
        return Fade::Unseen;
    return Fade::WindowOpacity;
}

void setOpacity(QWidget *window, Fade fade, double opacity)
{
    if (fade != Fade::OwnPixels) {
        window->setWindowOpacity(opacity);
        // Qt only queues the new value for the X server; a repaint would send it with the
        // window's pixels, the flush sends it alone.
        x11::flush();
        return;
    }
    // An alpha channel only comes with a surface made with one, before the window exists.
    if (!window->testAttribute(Qt::WA_WState_Created))
        window->setAttribute(Qt::WA_TranslucentBackground);
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(window->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(window);
        window->setGraphicsEffect(effect); // the window takes it
    }
    effect->setOpacity(opacity); // repaints the window
}

// Lives as a child of the window, so a window destroyed mid-blend takes the blend with it.
class Blend : public QObject {
public:
    Blend(QWidget *window, Fade fade, Clock &clock, int duration, std::function<void()> done)
        : QObject(window),
          m_window(window),
          m_fade(fade),
          m_clock(clock),
          m_start(clock.nowMs()),
          m_duration(duration),
          m_done(std::move(done))
    {
    }
    ~Blend() override { m_clock.stopTimer(m_id); }

    void start()
    {
        // Unseen, the fade is one wait for its end.
        m_id = m_clock.startTimer(m_fade == Fade::Unseen ? m_duration : stepMs(m_duration), [this] { step(); });
        if (!m_id) // no timer to animate with: just show it
            finish();
    }

private:
    void step()
    {
        const qint64 elapsed = m_clock.nowMs() - m_start;
        if (m_fade == Fade::Unseen && elapsed < m_duration) { // a timer that fired early
            m_clock.stopTimer(m_id);
            m_id = m_clock.startTimer(int(m_duration - elapsed), [this] { step(); });
            return;
        }
        if (m_fade != Fade::Unseen)
            setOpacity(m_window, m_fade, std::clamp(double(elapsed) / m_duration, 0.0, 1.0));
        if (elapsed >= m_duration || m_fade == Fade::Unseen)
            finish();
    }

    void finish()
    {
        if (m_fade != Fade::OwnPixels)
            setOpacity(m_window, m_fade, 1.0);
        else
            m_window->setGraphicsEffect(nullptr); // opaque pixels from now on, painted directly
        auto done = std::move(m_done);
        delete this; // stops the timer; the tick that called us returns straight after
        if (done)
            guarded(done);
    }

    QWidget *m_window;
    Fade m_fade;
    Clock &m_clock;
    Clock::TimerId m_id = 0;
    qint64 m_start;
    int m_duration;
    std::function<void()> m_done;
};

} // namespace

void blendIn(QWidget *window, int durationMs, Clock &clock, std::function<void()> done)
{
    const Fade fade = fadeHere();
    setOpacity(window, fade, fade == Fade::Unseen ? 1.0 : 0.0);
    window->show();
    (new Blend(window, fade, clock, std::max(1, durationMs), std::move(done)))->start();
}

} // namespace platform
