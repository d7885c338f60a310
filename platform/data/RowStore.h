#pragma once

#include "Result.h"

#include <QHash>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

namespace plat {

// The rows of a dataset: the fetched result, read in place, plus an
// overlay of the rows that were changed, inserted or deleted since. Every
// row has an id that never changes while the rows live (bookmarks use it);
// fetched rows have ids 0..n-1 in fetch order.
class RowStore {
public:
    enum class Change { None, Modified, Inserted, Deleted };

    void reset(std::shared_ptr<const Result> fetched, int columnCount);
    int columnCount() const { return m_columns; }
    int count() const { return int(m_order.size()); }
    int idAt(int position) const { return m_order[size_t(position)]; }
    int positionOf(int id) const;

    QVariant value(int id, int column) const;
    // The value before the pending change: as fetched, as last committed,
    // or null for a row inserted since.
    QVariant oldValue(int id, int column) const;
    QVector<QVariant> values(int id) const;
    QVector<QVariant> oldValues(int id) const;

    // A new row at position that holds no values yet (a record being
    // inserted); discardRow takes it back.
    int insertRow(int position);
    void discardRow(int position);

    // Without a cache: the values become the row's own at once, or the row
    // goes at once.
    void commit(int id, const QVector<QVariant> &values);
    void erase(int position);

    // With a cache: the change is kept as pending.
    void cache(int position, const QVector<QVariant> &values, bool inserted);
    void cacheDelete(int position);
    bool hasPending() const { return !m_changes.empty(); }
    // Rows with a pending change, in the order they were first changed.
    const std::vector<int> &pendingRows() const { return m_changes; }
    Change changeOf(int id) const;
    // Pending changes become the rows' own values; deleted rows go.
    void commitPending();
    // Pending changes are undone; deleted rows come back where they were.
    void cancelPending();

private:
    struct Overlay {
        QVector<QVariant> base;
        QVector<QVariant> current;
        bool hasBase = false;
        bool hasCurrent = false;
        Change change = Change::None;
    };
    struct Move {
        bool inserted;
        int id;
        int position;
    };

    QVector<QVariant> fetchedValues(int id) const;

    std::shared_ptr<const Result> m_fetched;
    int m_fetchedRows = 0;
    int m_columns = 0;
    int m_nextId = 0;
    std::vector<int> m_order;
    QHash<int, Overlay> m_overlays;
    std::vector<int> m_changes;
    std::vector<Move> m_moves;
};

} // namespace plat
