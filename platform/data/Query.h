#pragma once

#include "Bookmark.h"
#include "BoundValue.h"
#include "Database.h"
#include "Field.h"
#include "FieldDef.h"
#include "Params.h"
#include "ParsedSql.h"
#include "RowStore.h"
#include "UpdateApplier.h"
#include "UpdateSQL.h"
#include "app/Error.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace plat {

class Pipeline;

// A grid or a data-aware control that shows fields of a dataset to the
// user under captions of its own.
class FieldCaptions {
public:
    virtual ~FieldCaptions() = default;
    // The caption under which it shows the field; empty when it does not.
    virtual QString captionOf(const Field &field) const = 0;
};

// A dataset over one SQL statement with ":name" parameters, or an
// in-memory table with given field definitions. The rows are fetched at
// open and converted only when read; changed rows are kept beside them.
//
// Changes go one of three ways: with cached updates they wait in a cache
// until applyUpdates() writes them through the update object; with an
// update object and no cache, post() and remove() write at once; with
// neither they stay in memory.
class Query : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)
    enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
    enum LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    using Event = std::function<void(Query &)>;

    explicit Query(QObject *parent = nullptr);
    ~Query() override;

    // The database by name ("Data_Base"), looked up when needed, or given.
    void setDatabaseName(const QString &name) { m_databaseName = name; }
    QString databaseName() const;
    void setDatabase(Database *database) { m_database = database; }
    Database *database() const;

    // The statement as lines; screens may change single lines in place.
    QStringList &sql() { return m_sql; }
    const QStringList &sql() const { return m_sql; }
    // Replaces the text and closes the query.
    void setSql(const QStringList &lines);
    void setSql(const QString &text);
    QString sqlText() const { return m_sql.join(u'\n'); }

    // The parameters of the current text (rebuilt when the text changed,
    // keeping the values of names that remain).
    Params &params();
    Param &paramByName(const QString &name) { return params().paramByName(name); }
    Param *findParam(const QString &name) { return params().findParam(name); }
    int paramCount() { return params().count(); }
    void prepare();
    // Empty texts bind as NULL: parameters and the values written by the
    // update object (the product's database stores blanks as null).
    bool bindsBlankAsNull() const { return m_blankAsNull; }
    void setBindBlankAsNull(bool on) { m_blankAsNull = on; }
    // The statement stays prepared on the connection (Connection::execKept),
    // for statements run again and again: repeated runs skip parsing and,
    // once the server settles on a plan for any values, planning.
    bool keepsPlan() const { return m_plan != PlanReuse::None; }
    void setKeepPlan(bool keep) { m_plan = keep ? PlanReuse::Kept : PlanReuse::None; }
    // How it stays prepared (PlanReuse::Generic: planned once for any
    // values).
    PlanReuse planReuse() const { return m_plan; }
    void setPlanReuse(PlanReuse plan) { m_plan = plan; }

    // In-memory table: with field definitions and no statement, open()
    // gives an empty table of those fields.
    void setFieldDefs(const QList<FieldDef> &defs) { m_fieldDefs = defs; }
    const QList<FieldDef> &fieldDefs() const { return m_fieldDefs; }
    void createDataSet(const QList<FieldDef> &defs);

    // Nothing happens when already open, unless the text was changed in
    // place since (as sql()[i] = ...), which reopens it.
    void open();
    // Opens with the pipeline's other statements: the before-open event
    // runs now, the rest when the rows arrive with its round trip; until
    // then the dataset stays closed.
    void open(Pipeline &pipeline);
    void close();
    void setActive(bool active) { active ? open() : close(); }
    bool isActive() const { return m_state != State::Inactive; }
    // Runs the statement without keeping rows; returns the rows affected.
    int execSQL();
    // Runs the statement as execSQL does, unless a pipeline is open on the
    // database: then it waits there and travels with the pipeline's other
    // statements (rowsAffected() is -1 until it has).
    void queueSQL();
    qint64 rowsAffected() const { return m_rowsAffected; }
    // Runs the statement again, staying on the same record number.
    void refresh();

    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    // A field of the record being edited was set.
    bool isModified() const { return m_modified; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    void first();
    void last();
    void next() { moveBy(1); }
    void prior() { moveBy(-1); }
    int moveBy(int distance);
    int recNo() const { return m_cur + 1; }
    void setRecNo(int recNo);
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    int recordCount() const { return m_store.count(); }
    bool isEmpty() const { return m_store.count() == 0; }
    // The current row as a 0-based index; -1 when there is none.
    int currentIndex() const { return m_cur; }

    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int index);
    // Case-insensitive; throws plat::Error "Field 'X' not found".
    Field &fieldByName(const QString &name);
    Field *findField(const QString &name) const;
    QList<Field *> fields() const;
    QStringList fieldNames() const;
    // Any row's value without moving to it (row is a 0-based index).
    QVariant valueAt(int row, int fieldIndex) const;

    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void remove();

    void setCachedUpdates(bool cached);
    bool cachedUpdates() const { return m_cachedUpdates; }
    void setUpdateObject(UpdateSQL *update) { m_updateObject = update; }
    UpdateSQL *updateObject() const { return m_updateObject; }
    bool updatesPending() const { return m_store.hasPending(); }
    // Writes the cached changes, in the order they were made, through the
    // update object (UpdateApplier). Runs inside the caller's transaction,
    // or inside one of its own when none is active. On failure the cache
    // stays as it was.
    void applyUpdates();
    // The applied changes become the records' own values.
    void commitUpdates();
    // Undoes every cached change.
    void cancelUpdates();
    UpdateStatus updateStatus() const;

    Bookmark bookmark() const;
    bool bookmarkValid(const Bookmark &bookmark) const;
    void gotoBookmark(const Bookmark &bookmark);
    // fieldNames separated by ';', values a single value or a list.
    bool locate(const QString &fieldNames, const QVariant &values, LocateOptions options = {});
    QVariant lookup(const QString &keyFields, const QVariant &keyValues,
                    const QString &resultFields) const;

    // The grids and controls showing the dataset tell the caption of each
    // field they show (a refusal of the server names the field by it);
    // they remove themselves before they go.
    void addFieldCaptions(const FieldCaptions *captions);
    void removeFieldCaptions(const FieldCaptions *captions);
    // The caption under which the window shows the field: the first one a
    // grid or control gives; empty when none shows it.
    QString fieldCaption(const Field &field) const;

    // Holds back the signals until the matching enableControls, which then
    // reports everything as changed.
    void disableControls() { ++m_disabled; }
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    // Events. A before-event that throws stops the operation and leaves
    // the dataset as it was.
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, afterInsert, beforeEdit, afterEdit;
    Event beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete, beforeScroll, afterScroll;
    Event beforeRefresh, afterRefresh;
    // Fills in the defaults of a new record; does not count as a change.
    Event onNewRecord;

signals:
    void stateChanged(plat::Query::State state);
    // The rows were replaced: opened, closed, refreshed or reverted.
    void dataChanged();
    // Another row became current (or bof/eof changed).
    void currentChanged();
    // A field of the current record changed; nullptr for all of them.
    void recordChanged(plat::Field *field);
    // Each row insertion and removal is announced before and after, as
    // item models need.
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowUpdated(int row);

private:
    friend class Field;
    QVariant currentValue(int index) const;
    QVariant currentOldValue(int index) const;
    void setCurrentValue(Field &field, const QVariant &value);

    const ParsedSql &parsed();
    // The part of opening before the statement runs; false when nothing is
    // left to run (open already, or an in-memory table).
    bool beginOpen();
    void finishOpen(Database &db, std::shared_ptr<const Result> result, const QStringList &lines);
    void becomeOpen();
    Database &requireDatabase() const;
    BoundValues boundParams();
    void buildFields(const Result *result);
    void deactivateFields();
    void checkActive() const;
    void checkCanModify() const;
    void checkBrowseMode();
    void startInsert(bool atEnd);
    UpdateApplier applier();
    int findRow(const QList<Field *> &fields, const QVariantList &keys,
                LocateOptions options) const;
    QList<Field *> fieldList(const QString &names) const;
    void scrollTo(int index);
    void call(const Event &event) {
        if (event)
            event(*this);
    }
    bool notifying() const { return m_disabled == 0; }
    QString who() const;

    QString m_databaseName;
    QPointer<Database> m_database;
    QPointer<Database> m_openOn;
    QStringList m_sql;
    QStringList m_parsedLines;
    QStringList m_openedLines;
    ParsedSql m_parsed;
    bool m_parsedValid = false;
    Params m_params;
    bool m_blankAsNull = false;
    PlanReuse m_plan = PlanReuse::None;
    QList<FieldDef> m_fieldDefs;

    State m_state = State::Inactive;
    RowStore m_store;
    std::vector<std::unique_ptr<Field>> m_fieldPool;
    std::vector<Field *> m_fields;
    QHash<QString, Field *> m_fieldsByName;
    // findField's answers by the name as asked (null for none), for the
    // current field set.
    mutable QHash<QString, Field *> m_fieldsAsAsked;
    QVector<QVariant> m_buffer;
    int m_cur = -1;
    int m_positionBeforeInsert = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_cachedUpdates = false;
    QPointer<UpdateSQL> m_updateObject;
    quint64 m_generation = 0;
    qint64 m_rowsAffected = 0;
    int m_disabled = 0;
    QList<const FieldCaptions *> m_captions;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Query::LocateOptions)

} // namespace plat
