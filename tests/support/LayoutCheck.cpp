/*
 * Finds layout problems in a shown window: content needing more room than its widget got, children
 * standing out of their parent or overlapping siblings, and a window larger than its screen.
 * problems first flushes pending layout requests with settleLayouts. A Checker then walks the
 * widget tree from the window, checking each widget's own content by type and each parent's shown
 * children against one another, and collects Problem entries named through nameOf. verify turns a
 * non-empty list into a QTest failure built by describe, and showAndSettle prepares a window for
 * the check. shownText strips mnemonic markers from captions, and drawnColumns finds the pixel
 * columns a widget actually paints.
 */
#include "LayoutCheck.h"

#include "dbcontrols/DBDateEdit.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace layoutcheck {

namespace {

// This is the width a DBDateEdit must fit even while it shows less text.
const QString EmptyDate = QStringLiteral("00/00/0000");

QString sizeText(const QSize &size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// A 50-character text becomes its first 37 characters plus "...", 40 in all, with line breaks
// turned into spaces.
QString quoted(const QString &text) {
    QString oneLine = text;
    oneLine.replace(u'\n', u' ');
    if (oneLine.size() > 40)
        oneLine = oneLine.left(37) + QStringLiteral("...");
    return u'"' + oneLine + u'"';
}

// What a widget shows of itself, to name it when it has no name.
QString textOf(const QWidget *w) {
    // Captions pass through shownText so that mnemonic ampersands are dropped; edits and combo
    // boxes show their text as it is.
    if (auto *label = qobject_cast<const QLabel *>(w))
        return shownText(label->text());
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return shownText(button->text());
    if (auto *box = qobject_cast<const QGroupBox *>(w))
        return shownText(box->title());
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->currentText();
    return {};
}

// A widget's objectName is used when set. Otherwise the name is built from the class, the shown
// text and the nearest named ancestor, for example: QLabel "Total" in GroupBox1.
QString nameOf(const QWidget *w) {
    if (!w->objectName().isEmpty())
        return w->objectName();
    QString name = QString::fromLatin1(w->metaObject()->className());
    const QString text = textOf(w);
    if (!text.isEmpty())
        name += u' ' + quoted(text);
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            return name + QStringLiteral(" in ") + p->objectName();
    return name;
}

class Checker {
public:
    explicit Checker(QWidget *window) : m_window(window) {}

    // For a hidden window only that one problem is reported, and nothing is walked.
    QList<Problem> run() {
        if (!m_window->isVisible()) {
            add(m_window, QStringLiteral("the window is not shown"));
            return m_problems;
        }
        checkWindow();
        walk(m_window);
        return m_problems;
    }

private:
    void add(const QWidget *w, const QString &what) { m_problems.append({nameOf(w), what}); }

    void tooSmall(const QWidget *w, const QString &what, const QSize &need, const QSize &has) {
        add(w, QStringLiteral("%1 needs %2 px, has %3").arg(what, sizeText(need), sizeText(has)));
    }

    // need is what the content asks for; has what it got.
    void compare(const QWidget *w, const QString &what, const QSize &need, const QSize &has) {
        // Either dimension falling short counts: a need of 100x20 against 120x18 is reported
        // because of the height.
        if (need.width() > has.width() || need.height() > has.height())
            tooSmall(w, what, need, has);
    }

    // The layout's minimum is compared only when the window has a layout and a valid hint. The
    // check against the screen uses the frame size, which includes the decorations, against the
    // available desktop area.
    void checkWindow() {
        const QSize need = m_window->minimumSizeHint();
        if (m_window->layout() && need.isValid())
            compare(m_window, QStringLiteral("the window's layout"), need, m_window->size());
        if (QScreen *screen = m_window->screen()) {
            const QRect desktop = screen->availableGeometry();
            const QSize frame = m_window->frameGeometry().size();
            if (frame.width() > desktop.width() || frame.height() > desktop.height())
                add(m_window, QStringLiteral("the window, %1 px, is larger than the %2 desktop")
                                  .arg(sizeText(frame), sizeText(desktop.size())));
        }
    }

    // Lines are left out of the overlap check in checkSiblings.
    static bool isLine(const QWidget *w) {
        auto *frame = qobject_cast<const QFrame *>(w);
        return frame &&
               (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
    }

    // The window itself gets no own check. A control gets only its own check. A container also has
    // its layout's minimum compared before the walk goes down into its shown children.
    void walk(QWidget *w) {
        if (w != m_window)
            checkOwn(w);
        // A control's insides are its own business.
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w) ||
            qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
            qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QAbstractScrollArea *>(w) ||
            qobject_cast<QTabBar *>(w) || qobject_cast<QScrollBar *>(w))
            return;
        if (w != m_window && w->layout()) {
            const QSize need = w->minimumSizeHint();
            if (need.isValid())
                compare(w, QStringLiteral("its layout"), need, w->size());
        }
        const QList<QWidget *> children = shownChildren(w);
        checkSiblings(w, children);
        for (QWidget *child : children)
            walk(child);
    }

    // Hidden children, children of zero size and separate windows are left out. The order is kept
    // from children(), which checkSiblings treats as bottom first.
    static QList<QWidget *> shownChildren(QWidget *w) {
        QList<QWidget *> shown;
        for (QObject *object : w->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (child && !child->isWindow() && child->isVisible() && !child->size().isEmpty())
                shown.append(child);
        }
        return shown;
    }

    // rect() starts at the origin and child geometry is in the parent's coordinates, so
    // containment tests that a child fits inside its parent. Every pair of neighbours is compared,
    // and an overlap is reported on the later one with its size, for example "overlaps Edit1 by
    // 10x5 px".
    void checkSiblings(QWidget *parent, const QList<QWidget *> &children) {
        const QRect area = parent->rect();
        QList<QWidget *> neighbours;
        for (int i = 0; i < children.size(); ++i) {
            QWidget *child = children[i];
            // The lowest child covering its whole parent is a background.
            if (i == 0 && child->geometry().contains(area))
                continue;
            if (!area.contains(child->geometry()))
                add(child, QStringLiteral("stands out of %1: %2 at (%3,%4) in %5")
                               .arg(nameOf(parent), sizeText(child->size()))
                               .arg(child->x())
                               .arg(child->y())
                               .arg(sizeText(area.size())));
            if (!isLine(child))
                neighbours.append(child);
        }
        for (int i = 0; i < neighbours.size(); ++i)
            for (int j = i + 1; j < neighbours.size(); ++j) {
                const QRect overlap =
                    neighbours[i]->geometry().intersected(neighbours[j]->geometry());
                if (!overlap.isEmpty())
                    add(neighbours[j], QStringLiteral("overlaps %1 by %2 px")
                                           .arg(nameOf(neighbours[i]), sizeText(overlap.size())));
            }
    }

    // QPushButton is tested before QAbstractButton because a push button is also an abstract
    // button. Item-view headers are checked in addition to, not instead of, the chain above.
    void checkOwn(QWidget *w) {
        if (auto *label = qobject_cast<QLabel *>(w))
            checkLabel(label);
        else if (auto *button = qobject_cast<QPushButton *>(w))
            checkPushButton(button);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            checkButton(button);
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            checkLineEdit(edit);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            checkComboBox(combo);
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            checkGroupBox(box);
        if (auto *table = qobject_cast<QTableView *>(w))
            checkHeader(table->horizontalHeader());
        else if (auto *tree = qobject_cast<QTreeView *>(w))
            checkHeader(tree->header());
    }

    // A label with scaled contents fits any size. A word-wrapped text label needs the height it
    // asks for at its current width; any other label needs its full sizeHint.
    void checkLabel(QLabel *label) {
        if (label->hasScaledContents())
            return;
        const bool hasPicture = !label->pixmap().isNull();
        if (label->text().isEmpty() && !hasPicture)
            return;
        const QString what =
            hasPicture ? QStringLiteral("its picture")
                       : QStringLiteral("caption %1").arg(quoted(shownText(label->text())));
        if (label->wordWrap() && !hasPicture) {
            const int need = label->heightForWidth(label->width());
            if (need > label->height())
                tooSmall(label, what, {label->width(), need}, label->size());
            return;
        }
        compare(label, what, label->sizeHint(), label->size());
    }

    // A check box, radio button or tool button asks for its caption, its
    // glyph or indicator and the style's margins, no more.
    void checkButton(QAbstractButton *button) {
        if (button->text().isEmpty() && button->icon().isNull())
            return;
        // A glyph alone (a speed button beside an edit) needs its picture
        // and a pixel of frame around it; the style would ask for more.
        if (button->text().isEmpty() && !qobject_cast<QCheckBox *>(button) &&
            !qobject_cast<QRadioButton *>(button)) {
            // A 16x16 glyph needs an 18x18 button.
            const QSize glyph = button->icon().actualSize(button->iconSize());
            compare(button, QStringLiteral("its glyph"), glyph + QSize(2, 2), button->size());
            return;
        }
        compare(button, QStringLiteral("caption %1").arg(quoted(shownText(button->text()))),
                button->sizeHint(), button->size());
    }

    // Push buttons: the caption and glyph with the style's margins, leaving
    // out the smallest width some styles give every button.
    void checkPushButton(QPushButton *button) {
        // The option is filled as the button itself fills it, so the style's metrics below match
        // what it draws.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        if (button->isDefault() || button->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        const QFontMetrics metrics = button->fontMetrics();
        // A glyph adds its width, plus a 4 px gap when there is also a caption, and can raise the
        // height.
        const QSize text = metrics.size(Qt::TextShowMnemonic, button->text());
        int width = text.width();
        int height = text.height();
        if (!button->icon().isNull()) {
            width += option.iconSize.width() + (button->text().isEmpty() ? 0 : 4);
            height = qMax(height, option.iconSize.height());
        }
        const QStyle *style = button->style();
        // For example, a text 40 px wide with a button margin of 6 and a frame width of 2 needs 40
        // + 6 + 4 = 50 px, plus twice the default indicator for a default button; the height gets
        // 4 px beyond the text.
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        int indicator = 0;
        if (option.features & QStyleOptionButton::AutoDefaultButton)
            indicator = 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, button);
        const QSize need(width + margin + indicator, height + 4);
        compare(button, QStringLiteral("caption %1").arg(quoted(shownText(button->text()))), need,
                button->size());
    }

    void checkLineEdit(QLineEdit *edit) {
        const QFontMetrics metrics = edit->fontMetrics();
        // What the frame, the text margins and the cursor take.
        QStyleOptionFrame frame;
        // The frame width is set so that sizeFromContents counts the frame only when the edit
        // actually draws one.
        frame.initFrom(edit);
        frame.lineWidth =
            edit->hasFrame()
                ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit)
                : 0;
        const QMargins margins = edit->textMargins() + edit->contentsMargins();
        // inner covers 2 px on either side, 1 px for the cursor and the set margins. The style
        // wraps that with its frame, and the resulting width is what the edit spends besides the
        // text, so room is what is left for the text itself.
        const int inner = 2 * 2 + 1 + margins.left() + margins.right();
        const int overhead =
            edit->style()
                ->sizeFromContents(QStyle::CT_LineEdit, &frame, QSize(inner, edit->height()), edit)
                .width();
        const int room = edit->width() - overhead;
        int need = metrics.horizontalAdvance(edit->displayText());
        QString what = QStringLiteral("text %1").arg(quoted(edit->displayText()));
        // A date edit is measured by whichever is wider: its current text or the empty date.
        if (qobject_cast<plat::DBDateEdit *>(edit)) {
            const int date = metrics.horizontalAdvance(EmptyDate);
            if (date >= need) {
                need = date;
                what = QStringLiteral("a date %1").arg(quoted(EmptyDate));
            }
        }
        if (need > room)
            add(edit,
                QStringLiteral("%1 needs %2 px inside, has %3").arg(what).arg(need).arg(room));
        // The height check asks only for the font's line height, not the frame.
        const int height = metrics.height();
        if (edit->height() < height)
            add(edit, QStringLiteral("%1 needs %2 px high, has %3")
                          .arg(what)
                          .arg(height)
                          .arg(edit->height()));
    }

    // The room is the style's edit field rectangle less 4 px; an empty combo box is not checked.
    void checkComboBox(QComboBox *combo) {
        const QString text = combo->currentText();
        if (text.isEmpty())
            return;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.currentText = text;
        option.subControls = QStyle::SC_All;
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, combo);
        const int need = combo->fontMetrics().horizontalAdvance(text);
        // The list's own text margin.
        const int room = field.width() - 4;
        if (need > room)
            add(combo, QStringLiteral("text %1 needs %2 px inside, has %3")
                           .arg(quoted(text))
                           .arg(need)
                           .arg(room));
    }

    void checkGroupBox(QGroupBox *box) {
        if (box->title().isEmpty())
            return;
        const QFontMetrics metrics = box->fontMetrics();
        // The title with the blank the box leaves after it and the frame's
        // indent on either side.
        const int need = metrics.size(Qt::TextShowMnemonic, box->title() + u' ').width() +
                         2 * box->style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, box);
        if (need > box->width())
            add(box, QStringLiteral("title %1 needs %2 px, has %3")
                         .arg(quoted(shownText(box->title())))
                         .arg(need)
                         .arg(box->width()));
    }

    // Hidden sections and sections without a caption are skipped. A sort indicator is set on the
    // option because it takes room in the section. The problem is reported on the view when the
    // header has a parent.
    void checkHeader(QHeaderView *header) {
        if (!header || !header->isVisible() || !header->model())
            return;
        const QAbstractItemModel *model = header->model();
        for (int logical = 0; logical < header->count(); ++logical) {
            if (header->isSectionHidden(logical))
                continue;
            const QString caption = model->headerData(logical, header->orientation()).toString();
            if (caption.isEmpty())
                continue;
            QStyleOptionHeader option;
            option.initFrom(header);
            option.section = logical;
            option.text = caption;
            option.fontMetrics = header->fontMetrics();
            option.orientation = header->orientation();
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
                option.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder
                                           ? QStyleOptionHeader::SortDown
                                           : QStyleOptionHeader::SortUp;
            const QSize need = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option,
                                                                 QSize(), header);
            const int has = header->sectionSize(logical);
            if (need.width() > has)
                add(header->parentWidget() ? header->parentWidget() : header,
                    QStringLiteral("column %1: caption %2 needs %3 px, has %4")
                        .arg(logical)
                        .arg(quoted(caption))
                        .arg(need.width())
                        .arg(has));
        }
    }

    QWidget *m_window;
    QList<Problem> m_problems;
};

} // namespace

// An ampersand is dropped and the character after it kept: "&Salvar" gives "Salvar", "&&" gives
// one "&", and a trailing "&" stays.
QString shownText(const QString &caption) {
    QString shown;
    shown.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

// The background colour is sampled two pixels from the right edge in the middle row, and each
// column is scanned from row 2 down. The first and last columns holding any other colour are
// returned, or -1 and -1 when nothing is drawn.
QPair<int, int> drawnColumns(QWidget *widget) {
    const QImage image = widget->grab().toImage();
    const QColor background = image.pixelColor(image.width() - 2, image.height() / 2);
    int left = -1, right = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 2; y < image.height(); ++y)
            if (image.pixelColor(x, y) != background) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    return {left, right};
}

// Each pass delivers the layout requests posted so far, and handling them can post new ones for
// the parents; eight passes cover eight levels of nesting.
void settleLayouts() {
    // Each level of nested layouts asks its parent with a request of its own.
    for (int level = 0; level < 8; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

QList<Problem> problems(QWidget *window) {
    settleLayouts();
    return Checker(window).run();
}

// The first line names the window by objectName, class, title and size with the problem count;
// each problem follows on its own indented line.
QString describe(QWidget *window, const QList<Problem> &problems) {
    QString text =
        QStringLiteral("%1 (%2 \"%3\", %4): %5 layout problem(s)")
            .arg(window->objectName(), QString::fromLatin1(window->metaObject()->className()),
                 window->windowTitle(), sizeText(window->size()))
            .arg(problems.size());
    for (const Problem &problem : problems)
        text += QStringLiteral("\n  %1: %2").arg(problem.widget, problem.what);
    return text;
}

// The failure is reported at the caller's file and line, so it points at the test rather than at
// this helper.
bool verify(QWidget *window, const char *file, int line) {
    const QList<Problem> found = problems(window);
    if (found.isEmpty())
        return true;
    QTest::qFail(qPrintable(describe(window, found)), file, line);
    return false;
}

// A window that never gets exposed only produces a warning, and the check still runs. The final
// processEvents delivers what the settled layouts posted, such as resizes.
void showAndSettle(QWidget *window) {
    if (!window->isVisible())
        window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("window %s was not exposed", qPrintable(window->objectName()));
    settleLayouts();
    QCoreApplication::processEvents();
}

} // namespace layoutcheck
