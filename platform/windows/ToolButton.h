#pragma once

#include "NotifyEvent.h"

#include <QToolButton>

namespace plat {

enum class GlyphLayout { Left, Top };

// A speed button of a toolbar: caption with an underlined access key ("&"),
// hint, glyph left of or above the caption. It never takes the focus, so a
// click leaves the value being typed in its control. It is as large as its
// glyph and caption need, and no smaller than its design size, in every
// language.
class ToolButton : public QToolButton {
    Q_OBJECT
public:
    ToolButton(QWidget *parent, const QString &name, const QString &caption,
               const QString &hint = {});

    NotifyEvent OnClick;

    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    QString hint() const { return toolTip(); }
    void setHint(const QString &hint) { setToolTip(hint); }
    void setGlyph(const QIcon &glyph);
    GlyphLayout glyphLayout() const { return m_layout; }
    void setGlyphLayout(GlyphLayout layout);
    // The smallest size the button takes: the window's design.
    void setDesignSize(const QSize &size);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void applyStyle();
    GlyphLayout m_layout = GlyphLayout::Left;
    QSize m_designSize;
};

} // namespace plat
