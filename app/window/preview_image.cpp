#include "app/window/preview_image.h"

#include <QPainter>

#include "pictures/bitmap_rows.h"
#include "pictures/picture.h"

static_assert(sizeof(TPixel) == 3, "rows of TPixel are packed B, G, R bytes");

QImage PictureImage(const TPicture& Picture)
{
    // Only a picture whose graphic is a non-empty TBitmap gives an image.
    const auto* Bitmap = dynamic_cast<const TBitmap*>(Picture.Graphic());
    if (!Bitmap || Bitmap->Empty()) return {};
    QImage Image(Bitmap->Width(), Bitmap->Height(), QImage::Format_BGR888);
    // A null image here means the image could not be allocated, so the preview shows nothing.
    if (Image.isNull()) return {};
    TBitmapRows Rows(*Bitmap);
    // Each row is written separately into its own scan line, so the padding Qt adds at the end of
    // a row is never touched.
    for (int Y = 0; Y < Bitmap->Height(); ++Y) Rows.ReadRow(Y, reinterpret_cast<TPixel*>(Image.scanLine(Y)));
    return Image;
}

TPreviewImage::TPreviewImage(QWidget* Parent) : QWidget(Parent)
{
}

void TPreviewImage::ShowPicture(const TPicture& Picture)
{
    FImage = PictureImage(Picture);
    update();
}

void TPreviewImage::paintEvent(QPaintEvent*)
{
    if (FImage.isNull()) return;
    QPainter Painter(this);
    Painter.drawImage(0, 0, FImage);
}
