/*
 * Turns the nested item lists into Qt layouts. Building a Layout flattens any Items vectors into
 * its own list. create() then makes a box, grid or form layout and walks the items once, in order.
 * On each item, applySetting first takes margins and spacing; anything else is a widget, a layout
 * or a marker placed by the fill pass. A nested Layout is built by its own create() when its
 * parent reaches it, so one call makes the whole tree.
 */
#include "LayoutBuilder.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QWidget>

namespace plat::layout {

namespace {

// An overload set, so one std::visit takes a lambda for each alternative; the deduction guide lets
// Visitor{...} omit template arguments.
template <class... Ts> struct Visitor : Ts... { using Ts::operator()...; };
template <class... Ts> Visitor(Ts...) -> Visitor<Ts...>;

// A nested list becomes its own layout; a widget or layout stays as it is.
QLayout *layoutOf(const Item &item) {
    // Each call makes a new layout from the stored description.
    if (const auto *nested = std::get_if<std::shared_ptr<const Layout>>(&item.content()))
        return (*nested)->create();
    // A hand-made QLayout is returned as is, the same pointer every time.
    if (const auto *layout = std::get_if<QLayout *>(&item.content()))
        return *layout;
    return nullptr;
}

QWidget *widgetOf(const Item &item) {
    const auto *widget = std::get_if<QWidget *>(&item.content());
    return widget ? *widget : nullptr;
}

// The settings any layout takes; true when the item was one.
bool applySetting(QLayout &layout, const Item &item) {
    // Returns false for any content that is not a setting, leaving it to the fill pass. Settings
    // never move a grid's cursor or join a form's row.
    return std::visit(Visitor{
                          [&](const Margins &m) {
                              layout.setContentsMargins(m.left, m.top, m.right, m.bottom);
                              return true;
                          },
                          [&](const Spacing &s) {
                              layout.setSpacing(s.size);
                              return true;
                          },
                          [&](const RowSpacing &s) {
                              // A box layout has one spacing only; here RowSpacing is reported in
                              // debug builds, and in release builds it is skipped but still
                              // counted as a setting.
                              if (auto *grid = qobject_cast<QGridLayout *>(&layout))
                                  grid->setVerticalSpacing(s.size);
                              else if (auto *form = qobject_cast<QFormLayout *>(&layout))
                                  form->setVerticalSpacing(s.size);
                              else
                                  Q_ASSERT_X(false, "plat::layout", "RowSpacing outside a grid");
                              return true;
                          },
                          [&](const ColumnSpacing &s) {
                              if (auto *grid = qobject_cast<QGridLayout *>(&layout))
                                  grid->setHorizontalSpacing(s.size);
                              else if (auto *form = qobject_cast<QFormLayout *>(&layout))
                                  form->setHorizontalSpacing(s.size);
                              else
                                  Q_ASSERT_X(false, "plat::layout", "ColumnSpacing outside a grid");
                              return true;
                          },
                          [](const auto &) { return false; },
                      },
                      item.content());
}

} // namespace

Item::Item(QWidget *widget) : m_content(widget) {}
Item::Item(QLayout *layout) : m_content(layout) {}
// The vector is copied into one shared const block so copies of the Item share it; appendSpliced
// later expands it in place.
Item::Item(const Items &items) : m_content(std::make_shared<const Items>(items)) {}
// The Layout is copied now and built only when create() reaches it.
Item::Item(const Layout &layout) : m_content(std::make_shared<const Layout>(layout)) {}
Item::Item(Stretch stretch) : m_content(stretch) {}
Item::Item(Space space) : m_content(space) {}
Item::Item(NextRow) : m_content(NextRow{}) {}
Item::Item(EmptyCell) : m_content(EmptyCell{}) {}
Item::Item(Margins margins) : m_content(margins) {}
Item::Item(Spacing spacing) : m_content(spacing) {}
Item::Item(RowSpacing spacing) : m_content(spacing) {}
Item::Item(ColumnSpacing spacing) : m_content(spacing) {}
Item::Item(ColumnStretch stretch) : m_content(stretch) {}
Item::Item(RowStretch stretch) : m_content(stretch) {}

// These take the item by value and return the changed copy, so they nest: Align(Qt::AlignTop,
// Span(2, w)).
Item Grow(Item item, int factor) {
    item.stretch = factor;
    return item;
}

Item Align(Qt::Alignment alignment, Item item) {
    item.alignment = alignment;
    return item;
}

Item Span(int columns, Item item) {
    item.columns = columns;
    return item;
}

// rows only matters in a Grid.
Item Span(int columns, int rows, Item item) {
    item.columns = columns;
    item.rows = rows;
    return item;
}

namespace {

// Recursive, so Items inside Items are flattened too, keeping order: {a, Items{b, Items{c}}, d}
// becomes a, b, c, d.
void appendSpliced(std::vector<Item> &to, const Item &item) {
    if (const auto *items = std::get_if<std::shared_ptr<const Items>>(&item.content())) {
        for (const Item &each : **items)
            appendSpliced(to, each);
    } else {
        to.push_back(item);
    }
}

} // namespace

// Afterwards m_items holds no Items alternative, so the fill passes never meet one.
Layout::Layout(Kind kind, std::initializer_list<Item> items) : m_kind(kind) {
    for (const Item &item : items)
        appendSpliced(m_items, item);
}

QLayout *Layout::create() const {
    switch (m_kind) {
    case Kind::Column:
    case Kind::Row: {
        // QVBoxLayout and QHBoxLayout are both QBoxLayout, so one fillBox serves both kinds.
        auto *box =
            m_kind == Kind::Column ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
        fillBox(*box);
        return box;
    }
    case Kind::Grid: {
        auto *grid = new QGridLayout;
        fillGrid(*grid);
        return grid;
    }
    case Kind::Form: {
        auto *form = new QFormLayout;
        fillForm(*form);
        return form;
    }
    }
    // Only reached for a Kind value outside the four enumerators.
    return nullptr;
}

// setLayout makes the widget the layout's owner.
QLayout *Layout::attachTo(QWidget *widget) const {
    QLayout *layout = create();
    widget->setLayout(layout);
    return layout;
}

void Layout::fillBox(QBoxLayout &box) const {
    for (const Item &item : m_items) {
        if (applySetting(box, item))
            continue;
        if (QWidget *widget = widgetOf(item)) {
            // A stretch of 0, the default, means the widget takes no share of extra space.
            box.addWidget(widget, item.stretch, item.alignment);
        } else if (QLayout *layout = layoutOf(item)) {
            box.addLayout(layout, item.stretch);
            // addLayout here takes only a stretch, so the alignment of a nested layout is set by a
            // separate call.
            if (item.alignment)
                box.setAlignment(layout, item.alignment);
        } else if (const auto *stretch = std::get_if<Stretch>(&item.content())) {
            box.addStretch(stretch->factor);
        } else if (const auto *space = std::get_if<Space>(&item.content())) {
            box.addSpacing(space->size);
        } else {
            // Grid markers (br, empty, column or row stretch) end here; they are reported in debug
            // builds and ignored otherwise.
            Q_ASSERT_X(false, "plat::layout", "a row or column holds no grid marker");
        }
    }
}

void Layout::fillGrid(QGridLayout &grid) const {
    // The cursor: column advances by each placed item's width, and NextRow moves to the start of
    // the next row.
    int row = 0;
    int column = 0;
    for (const Item &item : m_items) {
        if (applySetting(grid, item))
            continue;
        if (QWidget *widget = widgetOf(item)) {
            grid.addWidget(widget, row, column, item.rows, item.columns, item.alignment);
            // A span moves the cursor by its width only. Its extra rows are not reserved: after
            // Span(2, 2, w) at row 0, column 0, row 1 must begin with Span(2, empty) to step past
            // it.
            column += item.columns;
        } else if (QLayout *layout = layoutOf(item)) {
            grid.addLayout(layout, row, column, item.rows, item.columns, item.alignment);
            column += item.columns;
        } else if (std::holds_alternative<EmptyCell>(item.content())) {
            // An empty cell honours its width, so Span(3, empty) skips three cells.
            column += item.columns;
        } else if (std::holds_alternative<NextRow>(item.content())) {
            ++row;
            column = 0;
        } else if (const auto *stretch = std::get_if<ColumnStretch>(&item.content())) {
            // Column and row stretch name an absolute index, not the cursor's position.
            grid.setColumnStretch(stretch->column, stretch->factor);
        } else if (const auto *stretch = std::get_if<RowStretch>(&item.content())) {
            grid.setRowStretch(stretch->row, stretch->factor);
        } else {
            Q_ASSERT_X(false, "plat::layout", "a grid holds no stretch or space");
        }
    }
}

void Layout::fillForm(QFormLayout &form) const {
    // Collects the items of the current form row until a br or the end of the list.
    std::vector<const Item *> pair;
    auto addRow = [&] {
        // A single item becomes a row spanning both columns.
        if (pair.size() == 1) {
            if (QWidget *widget = widgetOf(*pair[0]))
                form.addRow(widget);
            else if (QLayout *layout = layoutOf(*pair[0]))
                form.addRow(layout);
        } else if (pair.size() == 2) {
            QWidget *label = widgetOf(*pair[0]);
            if (QWidget *field = widgetOf(*pair[1]))
                form.addRow(label, field);
            else if (QLayout *layout = layoutOf(*pair[1]))
                form.addRow(label, layout);
        } else {
            // A row of three or more items is reported in debug builds and dropped either way. An
            // empty pair, as after two br in a row, adds nothing.
            Q_ASSERT_X(pair.empty(), "plat::layout", "a form row is a label and its field");
        }
        pair.clear();
    };
    for (const Item &item : m_items) {
        if (applySetting(form, item))
            continue;
        // Items vectors never reach this point, since the constructor flattened them.
        if (std::holds_alternative<NextRow>(item.content()))
            addRow();
        else if (widgetOf(item) || std::holds_alternative<QLayout *>(item.content()) ||
                 std::holds_alternative<std::shared_ptr<const Layout>>(item.content()))
            pair.push_back(&item);
        else
            Q_ASSERT_X(false, "plat::layout", "a form holds labels and fields");
    }
    // Flushes the last row, which has no br after it; after a trailing br the pair is empty and
    // nothing is added.
    addRow();
}

QVBoxLayout *Column::attachTo(QWidget *widget) const {
    // The cast holds because Column's constructor fixes Kind::Column, for which create() makes a
    // QVBoxLayout; the three below rely on the same rule.
    return static_cast<QVBoxLayout *>(Layout::attachTo(widget));
}

QHBoxLayout *Row::attachTo(QWidget *widget) const {
    return static_cast<QHBoxLayout *>(Layout::attachTo(widget));
}

QGridLayout *Grid::attachTo(QWidget *widget) const {
    return static_cast<QGridLayout *>(Layout::attachTo(widget));
}

QFormLayout *Form::attachTo(QWidget *widget) const {
    return static_cast<QFormLayout *>(Layout::attachTo(widget));
}

} // namespace plat::layout
