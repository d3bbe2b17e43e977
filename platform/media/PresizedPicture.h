#pragma once
// A built-in picture that comes with a copy of itself made at build time at the size of its
// first drawing, as a JPEG (resources/FirstFrameCopy.cpp). Drawn at that size, it decodes the
// copy straight into the format windows are painted in and draws it as it is: a start neither
// decodes the full picture, nor scales it, nor starts a thread. Any other size (another pixel
// ratio, the window grown to the work area) is decoded from the full picture and scaled on a
// worker.
//
// Contract:
//  - size() is the full picture's, read from its header; an empty size if it is not there.
//  - draw() decodes and scales nothing on the calling thread but the copy at its own size. At
//    a size the worker has not made yet it draws the copy stretched (coarsely), sets the worker
//    on that size, and once the worker has it calls the redraw request, from the worker's
//    thread. Drawn again then, it draws the full picture smoothly scaled to that size, the
//    same pixels as prepare() followed by a draw.
//  - prepare() sets the worker on a size ahead of its drawing. The picture keeps the copy and
//    one size made by the worker, the last one asked for; asking for one while the worker is
//    busy makes it do that one next.
//  - The destructor waits for the worker.

#include "platform/media/Picture.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <future>
#include <mutex>

namespace platform {

class JpegPicture;

class PresizedPicture final : public Picture {
public:
    // `copyJpeg` stays where it is (static data) for the picture's life.
    PresizedPicture(const QString &resourcePath, const QByteArray &copyJpeg);
    ~PresizedPicture() override;

    QSize size() const override { return m_size; }
    void draw(QPainter &painter, const QRect &target) override;
    void prepare(const QSize &pixels) override;
    void setRedrawRequest(std::function<void()> redraw) override;

    QSize copySize() const;

private:
    void want(const QSize &pixels); // with m_mutex held
    void work();
    const QImage &copyPixels();

    const QString m_path;
    QSize m_size;
    std::shared_ptr<JpegPicture> m_copy;

    std::mutex m_mutex; // guards what follows
    QSize m_wanted;
    QImage m_made; // by the worker, at m_wanted or a size wanted before
    bool m_working = false;
    bool m_drewCoarsely = false;
    std::function<void()> m_redraw;
    std::future<void> m_worker;
};

} // namespace platform
