#pragma once
// A built-in picture that comes with a copy of itself made at build time at the size of its
// first drawing, in the format windows are painted in (resources/FirstFrameCopy.cpp). Drawn at
// that size, it draws the copy as it is: a start neither decodes the full picture, nor scales
// or converts it, nor starts a thread. Any other size (another pixel ratio, the window grown to
// the work area) is decoded from the full picture and scaled on a worker.
//
// Contract:
//  - size() is the full picture's, read from its header; an empty size if it is not there.
//  - draw() decodes and scales nothing on the calling thread. At
//    a size the worker has not made yet it draws the copy stretched (coarsely), sets the worker
//    on that size, and once the worker has it calls the redraw request, from the worker's
//    thread. Drawn again then, it draws the full picture smoothly scaled to that size, the
//    same pixels as prepare() followed by a draw.
//  - prepare() sets the worker on a size ahead of its drawing. The picture keeps the copy and
//    one size made by the worker, the last one asked for; asking for one while the worker is
//    busy makes it do that one next.
//  - The destructor waits for the worker.

#include "platform/media/Picture.h"

#include <QString>
#include <functional>
#include <future>
#include <mutex>

namespace platform {

class PresizedPicture final : public Picture {
public:
    // `copy`: the picture at the size of its first drawing, in QImage::Format_RGB32.
    PresizedPicture(const QString &resourcePath, QImage copy);
    ~PresizedPicture() override;

    QSize size() const override { return m_size; }
    void draw(QPainter &painter, const QRect &target) override;
    void prepare(const QSize &pixels) override;
    void setRedrawRequest(std::function<void()> redraw) override;

    QSize copySize() const { return m_copy.size(); }

private:
    void want(const QSize &pixels); // with m_mutex held
    void work();

    const QString m_path;
    QSize m_size;
    const QImage m_copy;

    std::mutex m_mutex; // guards what follows
    QSize m_wanted;
    QImage m_made; // by the worker, at m_wanted or a size wanted before
    bool m_working = false;
    bool m_drewCoarsely = false;
    std::function<void()> m_redraw;
    std::future<void> m_worker;
};

} // namespace platform
