#pragma once

#include <initializer_list>
#include <memory>
#include <qnamespace.h>
#include <variant>
#include <vector>

class QBoxLayout;
class QFormLayout;
class QGridLayout;
class QHBoxLayout;
class QLayout;
class QVBoxLayout;
class QWidget;

// A window's shape written as nested lists, so a constructor that builds
// its widgets reads as the window looks:
//
//     Column{Row{Label1, DBEdit1, Grow(Label8)},
//            Grid{Label2, Span(3, DBEdit2), br,
//                 Label3, DBEdit3, st},
//            Grow(DBGrid1)}.attachTo(clientArea());
//
// The builder only arranges widgets the window has already made (with
// their parents, names and captions); it creates no widget of its own, so
// creation order, and with it the default tab order, stays the window's.
// Row and Column are QHBoxLayout and QVBoxLayout, Grid a QGridLayout
// filled left to right (`br` starts the next row, `empty` leaves a cell
// free, `Span` takes several cells) and Form a QFormLayout of label and
// field pairs, one pair a row. Settings (margins, spacing, column and row
// stretch) sit among the items and apply to the layout that lists them.
namespace plat::layout {

class Layout;

// Space that grows in a Row or Column (QBoxLayout::addStretch).
struct Stretch {
    int factor = 1;
};
inline constexpr Stretch st{};

// A fixed gap in a Row or Column (QBoxLayout::addSpacing).
struct Space {
    int size = 0;
};

// In a Grid or Form: what follows goes to the next row.
struct NextRow {};
inline constexpr NextRow br{};

// In a Grid: a cell left free.
struct EmptyCell {};
inline constexpr EmptyCell empty{};

// The layout's contents margins.
struct Margins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
inline constexpr Margins noMargin{};

// Space between items; in a Grid or Form RowSpacing and ColumnSpacing set
// the two directions apart.
struct Spacing {
    int size = 0;
};
struct RowSpacing {
    int size = 0;
};
struct ColumnSpacing {
    int size = 0;
};

// A Grid's column or row that takes the extra space.
struct ColumnStretch {
    int column = 0;
    int factor = 1;
};
struct RowStretch {
    int row = 0;
    int factor = 1;
};

class Item;
// Items made in a loop, taken into the list where they stand.
using Items = std::vector<Item>;

// One entry of a layout's list: a widget, a layout (made by hand or
// nested), items made in a loop, or one of the markers and settings above,
// with where it goes.
class Item {
public:
    Item(QWidget *widget);
    Item(const Items &items);
    Item(QLayout *layout);
    Item(const Layout &layout);
    Item(Stretch stretch);
    Item(Space space);
    Item(NextRow);
    Item(EmptyCell);
    Item(Margins margins);
    Item(Spacing spacing);
    Item(RowSpacing spacing);
    Item(ColumnSpacing spacing);
    Item(ColumnStretch stretch);
    Item(RowStretch stretch);

    using Content =
        std::variant<QWidget *, QLayout *, std::shared_ptr<const Layout>,
                     std::shared_ptr<const Items>, Stretch, Space, NextRow, EmptyCell, Margins,
                     Spacing, RowSpacing, ColumnSpacing, ColumnStretch, RowStretch>;
    const Content &content() const { return m_content; }

    // Where a widget or layout goes: its stretch factor in a Row or
    // Column, its alignment, the cells it takes in a Grid.
    int stretch = 0;
    Qt::Alignment alignment;
    int rows = 1;
    int columns = 1;

private:
    Content m_content;
};

// The item taking the extra space of its Row or Column (a stretch factor).
Item Grow(Item item, int factor = 1);
// The item aligned inside its cell or slot.
Item Align(Qt::Alignment alignment, Item item);
// The item taking several cells of a Grid, to the right and downwards. The
// cells under a taller item are not skipped by themselves: the rows below
// list `empty` for them.
Item Span(int columns, Item item);
Item Span(int columns, int rows, Item item);

// The lists. create() makes the layout without a parent (for a layout that
// code adds by hand); attachTo() makes it the widget's own layout.
class Layout {
public:
    enum class Kind { Column, Row, Grid, Form };

    Layout(Kind kind, std::initializer_list<Item> items);

    Kind kind() const { return m_kind; }
    QLayout *create() const;
    QLayout *attachTo(QWidget *widget) const;

private:
    void fillBox(QBoxLayout &box) const;
    void fillGrid(QGridLayout &grid) const;
    void fillForm(QFormLayout &form) const;

    Kind m_kind;
    std::vector<Item> m_items;
};

class Column : public Layout {
public:
    Column(std::initializer_list<Item> items) : Layout(Kind::Column, items) {}
    QVBoxLayout *attachTo(QWidget *widget) const;
};

class Row : public Layout {
public:
    Row(std::initializer_list<Item> items) : Layout(Kind::Row, items) {}
    QHBoxLayout *attachTo(QWidget *widget) const;
};

class Grid : public Layout {
public:
    Grid(std::initializer_list<Item> items) : Layout(Kind::Grid, items) {}
    QGridLayout *attachTo(QWidget *widget) const;
};

// Rows of a label and its field (a widget or layout); a row of one item
// spans both columns.
class Form : public Layout {
public:
    Form(std::initializer_list<Item> items) : Layout(Kind::Form, items) {}
    QFormLayout *attachTo(QWidget *widget) const;
};

} // namespace plat::layout
