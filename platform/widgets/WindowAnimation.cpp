#include "platform/widgets/WindowAnimation.h"

#include "platform/core/Clock.h"
#include "platform/core/Guard.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace platform {

namespace {

// About sixty steps a second: smooth to the eye, and cheap.
constexpr int kStepMs = 16;

// Qt's Wayland platform cannot set a window's opacity: the window stays opaque and every call
// prints a warning, sixty a second here. There the window's own pixels are faded instead, on
// a surface with an alpha channel that the compositor blends.
bool windowOpacityWorks() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void setOpacity(QWidget *window, double opacity)
{
    if (windowOpacityWorks()) {
        window->setWindowOpacity(opacity);
        window->update(); // Qt sends a new opacity to the X server only with a repaint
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
    Blend(QWidget *window, Clock &clock, int duration, std::function<void()> done)
        : QObject(window),
          m_window(window),
          m_clock(clock),
          m_start(clock.nowMs()),
          m_duration(duration),
          m_done(std::move(done))
    {
    }
    ~Blend() override { m_clock.stopTimer(m_id); }

    void start()
    {
        m_id = m_clock.startTimer(kStepMs, [this] { step(); });
        if (!m_id) // no timer to animate with: just show it
            finish();
    }

private:
    void step()
    {
        const qint64 elapsed = m_clock.nowMs() - m_start;
        setOpacity(m_window, std::clamp(double(elapsed) / m_duration, 0.0, 1.0));
        if (elapsed >= m_duration)
            finish();
    }

    void finish()
    {
        if (windowOpacityWorks())
            m_window->setWindowOpacity(1.0);
        else
            m_window->setGraphicsEffect(nullptr); // opaque pixels from now on, painted directly
        auto done = std::move(m_done);
        delete this; // stops the timer; the tick that called us returns straight after
        if (done)
            guarded(done);
    }

    QWidget *m_window;
    Clock &m_clock;
    Clock::TimerId m_id = 0;
    qint64 m_start;
    int m_duration;
    std::function<void()> m_done;
};

} // namespace

void blendIn(QWidget *window, int durationMs, Clock &clock, std::function<void()> done)
{
    setOpacity(window, 0.0);
    window->show();
    (new Blend(window, clock, std::max(1, durationMs), std::move(done)))->start();
}

} // namespace platform
