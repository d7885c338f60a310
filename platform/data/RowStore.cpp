/*
 * Keeps a dataset's rows as a shared fetched result read in place, plus a hash of overlays for the
 * rows changed, inserted or deleted since. A row is addressed by a stable id, and m_order maps
 * display positions to ids. Reads look at the overlay's current values first, then its base, then
 * the fetched result. Cached changes are logged twice: m_changes keeps the ids in the order they
 * were first changed, for applying, and m_moves records each cached insertion and deletion with
 * its position, so cancelPending can undo them.
 */
#include "RowStore.h"

#include <algorithm>
#include <numeric>

namespace plat {

// Fetched rows take ids 0..n-1 in fetch order, and new ids start at n, so an id is never reused
// until the next reset.
void RowStore::reset(std::shared_ptr<const Result> fetched, int columnCount) {
    m_fetched = std::move(fetched);
    m_fetchedRows = m_fetched ? m_fetched->rowCount() : 0;
    m_columns = columnCount;
    m_nextId = m_fetchedRows;
    m_order.resize(size_t(m_fetchedRows));
    std::iota(m_order.begin(), m_order.end(), 0);
    m_overlays.clear();
    m_changes.clear();
    m_moves.clear();
}

// A linear search over the order, so it costs O(count).
int RowStore::positionOf(int id) const {
    const auto it = std::find(m_order.begin(), m_order.end(), id);
    return it == m_order.end() ? -1 : int(it - m_order.begin());
}

// A row from insertRow that has no overlay yet reads as null here.
QVariant RowStore::value(int id, int column) const {
    if (!m_overlays.isEmpty()) {
        const auto it = m_overlays.constFind(id);
        if (it != m_overlays.constEnd()) {
            if (it->hasCurrent)
                return it->current.value(column);
            if (it->hasBase)
                return it->base.value(column);
        }
    }
    if (id < m_fetchedRows)
        return m_fetched->value(id, column);
    return {};
}

// Ignores the overlay's current values, so a pending edit still shows the value it replaces.
QVariant RowStore::oldValue(int id, int column) const {
    const auto it = m_overlays.constFind(id);
    if (it != m_overlays.constEnd() && it->hasBase)
        return it->base.value(column);
    if (id < m_fetchedRows)
        return m_fetched->value(id, column);
    return {};
}

// For an id past the fetched rows, this gives m_columns null values.
QVector<QVariant> RowStore::fetchedValues(int id) const {
    QVector<QVariant> out(m_columns);
    if (id < m_fetchedRows) {
        for (int c = 0; c < m_columns; ++c)
            out[c] = m_fetched->value(id, c);
    }
    return out;
}

QVector<QVariant> RowStore::values(int id) const {
    const auto it = m_overlays.constFind(id);
    if (it != m_overlays.constEnd()) {
        if (it->hasCurrent)
            return it->current;
        if (it->hasBase)
            return it->base;
    }
    return fetchedValues(id);
}

QVector<QVariant> RowStore::oldValues(int id) const {
    QVector<QVariant> out(m_columns);
    for (int c = 0; c < m_columns; ++c)
        out[c] = oldValue(id, c);
    return out;
}

// For example, with 3 rows a position of 7 is clamped to 3, which appends the row.
int RowStore::insertRow(int position) {
    const int id = m_nextId++;
    position = std::clamp(position, 0, count());
    m_order.insert(m_order.begin() + position, id);
    return id;
}

void RowStore::discardRow(int position) {
    m_overlays.remove(idAt(position));
    m_order.erase(m_order.begin() + position);
}

// Leaves the change flag as it is; only the values are replaced.
void RowStore::commit(int id, const QVector<QVariant> &values) {
    Overlay &overlay = m_overlays[id];
    overlay.base = values;
    overlay.hasBase = true;
    overlay.current.clear();
    overlay.hasCurrent = false;
}

void RowStore::erase(int position) {
    m_overlays.remove(idAt(position));
    m_order.erase(m_order.begin() + position);
}

// Only the first change to a row is logged. A later edit of the same row just replaces its current
// values and keeps its place in m_changes.
void RowStore::cache(int position, const QVector<QVariant> &values, bool inserted) {
    const int id = idAt(position);
    Overlay &overlay = m_overlays[id];
    overlay.current = values;
    overlay.hasCurrent = true;
    if (overlay.change == Change::None) {
        overlay.change = inserted ? Change::Inserted : Change::Modified;
        m_changes.push_back(id);
        if (inserted)
            m_moves.push_back({true, id, position});
    }
}

void RowStore::cacheDelete(int position) {
    const int id = idAt(position);
    // The move is logged before the row leaves m_order, so cancelPending can put it back at this
    // position.
    m_moves.push_back({false, id, position});
    m_order.erase(m_order.begin() + position);
    Overlay &overlay = m_overlays[id];
    if (overlay.change == Change::Inserted) {
        // Inserted and deleted before anything was written: nothing to apply.
        m_changes.erase(std::find(m_changes.begin(), m_changes.end(), id));
        m_overlays.remove(id);
        return;
    }
    if (overlay.change == Change::None)
        m_changes.push_back(id);
    overlay.change = Change::Deleted;
}

RowStore::Change RowStore::changeOf(int id) const {
    const auto it = m_overlays.constFind(id);
    return it == m_overlays.constEnd() ? Change::None : it->change;
}

// Deleted rows lose their overlay; the others keep their current values as their new base.
void RowStore::commitPending() {
    for (int id : m_changes) {
        auto it = m_overlays.find(id);
        if (it == m_overlays.end())
            continue;
        if (it->change == Change::Deleted) {
            m_overlays.erase(it);
            continue;
        }
        if (it->hasCurrent) {
            it->base = it->current;
            it->hasBase = true;
            it->current.clear();
            it->hasCurrent = false;
        }
        it->change = Change::None;
    }
    m_changes.clear();
    m_moves.clear();
}

void RowStore::cancelPending() {
    // Moves are undone newest first, so each stored position matches the order as it stood then.
    // For example, two deletions at position 2 come back with the second one at 2, and then the
    // first one at 2, which pushes the second to 3.
    for (auto move = m_moves.rbegin(); move != m_moves.rend(); ++move) {
        if (move->inserted) {
            const int position = positionOf(move->id);
            if (position >= 0)
                m_order.erase(m_order.begin() + position);
        } else {
            const int position = std::clamp(move->position, 0, count());
            m_order.insert(m_order.begin() + position, move->id);
        }
    }
    for (int id : m_changes) {
        auto it = m_overlays.find(id);
        if (it == m_overlays.end())
            continue;
        // A row inserted since the last commit has no fetched values to fall back on, so its
        // overlay is dropped.
        if (!it->hasBase && id >= m_fetchedRows) {
            m_overlays.erase(it);
            continue;
        }
        it->current.clear();
        it->hasCurrent = false;
        it->change = Change::None;
        // A fetched row that was never committed drops its overlay and reads its fetched values
        // again.
        if (!it->hasBase)
            m_overlays.erase(it);
    }
    m_changes.clear();
    m_moves.clear();
}

} // namespace plat
