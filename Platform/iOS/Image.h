#pragma once
// Images and the views that show them. Nothing draws here, so an image is its size: a PNG file's header is
// read, its pixels are not.
#include "Platform/iOS/Geometry.h"
#include "Platform/iOS/View.h"

#include <memory>
#include <string>

namespace iOS {

class Image {
public:
    // Null (logged) when the file is missing or not a PNG; an empty path answers null silently, as a resource
    // lookup that found nothing.
    static std::shared_ptr<Image> ImageWithContentsOfFile(const std::string& path);

    Size GetSize() const { return m_Size; }  // pixels (this platform's images are at scale 1)
    const std::string& Path() const { return m_Path; }

private:
    Size m_Size;
    std::string m_Path;
};

class ImageView : public View {
public:
    explicit ImageView(const Rect& frame = Rect()) : View(frame) {}
    // The view takes the image's size.
    explicit ImageView(std::shared_ptr<Image> image);

    const std::shared_ptr<Image>& GetImage() const { return m_Image; }
    void SetImage(std::shared_ptr<Image> image) { m_Image = std::move(image); }

private:
    std::shared_ptr<Image> m_Image;
};

// The spinning indicator; styles 0 large white, 1 white, 2 gray.
class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(int style);
    int Style() const { return m_Style; }
    void StartAnimating() { m_Animating = true; }
    void StopAnimating() { m_Animating = false; }
    bool IsAnimating() const { return m_Animating; }
    Point Center() const;
    void SetCenter(Point center);

private:
    int m_Style;
    bool m_Animating = false;
};

}  // namespace iOS
