// The preview control: shows the preview picture unscaled from its top-left
// corner. Its own size is the box size; where the picture is smaller, the
// control's background shows around it.
#pragma once

#include <QImage>
#include <QWidget>

class TPicture;

class TPreviewImage : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewImage(QWidget* Parent = nullptr);

    // The box size: the control's own size.
    void SetBoxSize(int Width, int Height) { setFixedSize(Width, Height); }
    // Takes what Picture holds now; nothing when it holds no bitmap.
    void ShowPicture(const TPicture& Picture);
    const QImage& Shown() const { return FImage; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QImage FImage;
};

// The picture's bitmap as 24-bit pixels; a null image when it holds none.
QImage PictureImage(const TPicture& Picture);
