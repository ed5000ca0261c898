#pragma once
// A font of a family, size and weight, with its metrics. Sizes are in points (user space units).

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <memory>

class QFont;
class QRawFont;

namespace fw {

class Font : public Object {
    FW_OBJECT(Font, Object)
public:
    static Ref<Font> systemFontOfSize(double size);      // size <= 0: systemFontSize()
    static Ref<Font> boldSystemFontOfSize(double size);
    static Ref<Font> labelFontOfSize(double size);
    static Ref<Font> controlContentFontOfSize(double size);
    // By name ("Family", "Family-Bold", "Family-Italic"); null when no such family is installed.
    static Ref<Font> fontWithName(const QString& name, double size);
    // The same, falling back to the system font (bold when the name asks for it).
    static Ref<Font> fontWithNameOrSystemFont(const QString& name, double size);
    static double systemFontSize() { return 13; }
    static double smallSystemFontSize() { return 11; }
    static double labelFontSize() { return 10; }

    Font();
    ~Font() override;
    void initWithFamily(const QString& family, double size, bool bold, bool italic);

    QString fontName() const;  // "Family" or "Family-Bold", "Family-Italic", "Family-BoldItalic"
    QString familyName() const;
    double pointSize() const { return size_; }
    bool isBold() const { return bold_; }
    bool isItalic() const { return italic_; }

    // The same family in another size or weight (what the font manager's conversions answer).
    Ref<Font> fontWithSize(double size) const;
    Ref<Font> boldFont() const;
    Ref<Font> unboldFont() const;

    // Metrics in points. The descender is negative (below the baseline).
    double ascender() const;
    double descender() const;
    double leading() const;
    double capHeight() const;
    double xHeight() const;
    double defaultLineHeight() const;  // ascender - descender + leading
    Rect boundingRectForFont() const;
    double widthOfString(const QString& s) const;

    bool isEqual(const Object* other) const override;
    size_t hash() const override;
    QString description() const override;  // "%@;%f" style: name and size
    const QFont& qfont() const;

private:
    std::unique_ptr<QFont> font_;
    double size_ = 12;
    bool bold_ = false;
    bool italic_ = false;
};

}  // namespace fw
