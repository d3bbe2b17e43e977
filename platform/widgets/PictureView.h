#pragma once
// A picture control: the picture drawn at its own size from the top-left corner and
// clipped, centred, or stretched over the whole control.

#include "platform/media/Picture.h"
#include "platform/widgets/ClickableWidget.h"

#include <memory>

namespace platform {

class PictureView : public ClickableWidget {
    Q_OBJECT
public:
    enum class Mode { TopLeft, Center, Stretch };

    explicit PictureView(QWidget *parent);
    ~PictureView() override;

    void setPicture(std::shared_ptr<Picture> picture);
    Picture *picture() const { return m_picture.get(); }
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    // The control is about to be shown at its present size and mode: its picture may get
    // ready to be drawn in the background meanwhile.
    void prepareFirstDrawing();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    std::shared_ptr<Picture> m_picture;
    Mode m_mode = Mode::TopLeft;
};

} // namespace platform
