/*
 * Implements an SQL-driven dataset. Its lines are parsed lazily into ParsedSql and Params and run
 * on a Database, either at once or queued on a Pipeline. The Result is kept in m_store, with one
 * Field per column. m_cur, m_bof and m_eof track the cursor. Edit and insert copy the current row
 * into m_buffer; post() then writes it through the update object or into the store's cache, and
 * cancel() drops it. Changes run before/after hooks through call() and, when notifying(), emit
 * signals for views.
 */
#include "Query.h"

#include "Database.h"
#include "DatabaseError.h"
#include "FieldRefusal.h"
#include "Pipeline.h"
#include "ValueText.h"

namespace plat {

namespace {

// Counts up for the life of the process, so a bookmark taken before a reopen or refresh can be
// told apart from one taken on the current result.
quint64 nextGeneration() {
    static quint64 counter = 0;
    return ++counter;
}

// A null matches only a null. Numeric types compare as doubles, so LargeInt 3 matches a Float key
// 3.0. Strings follow CaseInsensitive, and PartialKey makes the test a prefix match: "Smithson"
// matches "Smith".
bool sameValue(const QVariant &value, const QVariant &key, FieldType type,
               Query::LocateOptions options) {
    const bool valueNull = valuetext::isNull(value);
    if (valueNull || valuetext::isNull(key))
        return valueNull == valuetext::isNull(key);
    switch (type) {
    case FieldType::String: {
        const Qt::CaseSensitivity cs =
            options.testFlag(Query::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        const QString text = value.toString();
        const QString wanted = key.toString();
        if (options.testFlag(Query::PartialKey))
            return text.startsWith(wanted, cs);
        return text.compare(wanted, cs) == 0;
    }
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Numeric:
        return value.toDouble() == key.toDouble();
    default:
        return value == key;
    }
}

} // namespace

Query::Query(QObject *parent) : QObject(parent) {}

Query::~Query() {
    // Only finishOpen registers the query with a database, and m_openOn records which one, so only
    // then is there a registration to undo.
    if (m_openOn)
        m_openOn->unregisterDataSet(this);
}

QString Query::databaseName() const {
    if (m_database)
        return m_database->databaseName();
    return m_databaseName;
}

Database *Query::database() const {
    // An explicitly set database wins over the name; an empty name finds nothing.
    if (m_database)
        return m_database;
    return m_databaseName.isEmpty() ? nullptr : Database::find(m_databaseName);
}

Database &Query::requireDatabase() const {
    Database *db = database();
    if (!db)
        throw Error(QStringLiteral("%1: Database '%2' not found").arg(who(), m_databaseName));
    return *db;
}

QString Query::who() const {
    return objectName().isEmpty() ? QStringLiteral("Query") : objectName();
}

void Query::setSql(const QStringList &lines) {
    // Changing the text closes an open query, so its fields and rows never outlive the SQL that
    // produced them.
    close();
    m_sql = lines;
}

void Query::setSql(const QString &text) {
    setSql(text.split(u'\n'));
}

const ParsedSql &Query::parsed() {
    // Parses again only when the lines differ from those last parsed; the parameter list is then
    // rebuilt from the new names.
    if (!m_parsedValid || m_parsedLines != m_sql) {
        m_parsed = ParsedSql::parse(m_sql.join(u'\n'));
        m_parsedLines = m_sql;
        m_params.rebuild(m_parsed.names());
        m_parsedValid = true;
    }
    return m_parsed;
}

Params &Query::params() {
    parsed();
    return m_params;
}

void Query::prepare() {
    parsed();
}

BoundValues Query::boundParams() {
    // Values follow the order of names in the parsed SQL. An unbound parameter throws before
    // anything is sent, and blank-as-null is applied here.
    const ParsedSql &sql = parsed();
    BoundValues values;
    values.reserve(size_t(sql.names().size()));
    for (const QString &name : sql.names()) {
        const Param &param = m_params.paramByName(name);
        if (!param.isBound())
            throw Error(QStringLiteral("%1: No value for parameter '%2'").arg(who(), name));
        values.push_back({param.name(), valuetext::blankAsNull(param.value(), m_blankAsNull),
                          param.dataType(), param.isSecret()});
    }
    return values;
}

void Query::createDataSet(const QList<FieldDef> &defs) {
    // Clearing the SQL sends beginOpen down the field-definition path, which opens a dataset with
    // no server result.
    close();
    m_sql.clear();
    m_fieldDefs = defs;
    open();
}

void Query::deactivateFields() {
    // Setting index -1 marks fields that callers still hold as not in use: setCurrentValue refuses
    // them, and buildFields may reuse them.
    for (Field *field : m_fields)
        field->m_index = -1;
    m_fields.clear();
    m_fieldsByName.clear();
    // The spelling cache is cleared too, because a name that was missing before may exist now.
    m_fieldsAsAsked.clear();
}

void Query::buildFields(const Result *result) {
    deactivateFields();
    // Without a result the columns come from m_fieldDefs, which supply no scale or origin, so
    // those stay 0.
    const int count = result ? result->columnCount() : int(m_fieldDefs.size());
    for (int c = 0; c < count; ++c) {
        QString name;
        FieldType type;
        int size = 0, scale = 0;
        quint32 table = 0;
        int number = 0;
        if (result) {
            name = result->columnName(c);
            type = result->columnType(c);
            size = result->columnSize(c);
            scale = result->columnScale(c);
            table = result->columnTable(c);
            number = result->columnNumber(c);
        } else {
            const FieldDef &def = m_fieldDefs.at(c);
            name = def.name;
            type = def.type;
            size = def.size;
        }
        // Repeated column names get a suffix, so each field can be named.
        if (m_fieldsByName.contains(name.toLower())) {
            int n = 1;
            while (m_fieldsByName.contains(QStringLiteral("%1_%2").arg(name).arg(n).toLower()))
                ++n;
            name = QStringLiteral("%1_%2").arg(name).arg(n);
        }
        Field *field = nullptr;
        // Reuses a pooled, inactive Field of the same name (ignoring case), so a pointer kept
        // across close and reopen keeps working. Only inactive fields are taken, so no field
        // serves two columns.
        for (const auto &pooled : m_fieldPool) {
            if (pooled->m_index < 0 && pooled->m_name.compare(name, Qt::CaseInsensitive) == 0) {
                field = pooled.get();
                break;
            }
        }
        if (!field) {
            m_fieldPool.push_back(std::make_unique<Field>(this, name, type, size, scale));
            field = m_fieldPool.back().get();
        }
        field->m_name = name;
        field->m_type = type;
        field->m_size = size;
        field->m_scale = scale;
        field->m_originTable = table;
        field->m_originColumn = number;
        field->m_index = c;
        m_fields.push_back(field);
        m_fieldsByName.insert(name.toLower(), field);
    }
}

bool Query::beginOpen() {
    // Returns true only when the SQL still has to run. Opening with unchanged lines does nothing;
    // changed lines close the query first.
    if (isActive()) {
        if (m_sql == m_openedLines)
            return false;
        close();
    }
    call(beforeOpen);
    if (!parsed().isBlank())
        return true;
    if (m_fieldDefs.isEmpty())
        throw Error(QStringLiteral("%1: No SQL statement").arg(who()));
    // Blank SQL with field definitions opens at once, with no rows.
    buildFields(nullptr);
    m_store.reset(nullptr, fieldCount());
    m_openedLines = m_sql;
    becomeOpen();
    return false;
}

void Query::finishOpen(Database &db, std::shared_ptr<const Result> result,
                       const QStringList &lines) {
    // A statement without a row set, such as an UPDATE, cannot open a dataset. It throws before
    // any state changes, so the query stays closed.
    if (!result->hasRows())
        throw Error(QStringLiteral("%1: The statement returns no rows").arg(who()));
    buildFields(result.get());
    m_store.reset(std::move(result), fieldCount());
    db.registerDataSet(this);
    m_openOn = &db;
    // These are the lines as they were when sent. If the SQL was edited after a queued open, it
    // still differs from m_openedLines, and the next open reruns it.
    m_openedLines = lines;
    becomeOpen();
}

void Query::becomeOpen() {
    m_generation = nextGeneration();
    m_state = State::Browse;
    m_buffer.clear();
    m_modified = false;
    // An empty result leaves the cursor at -1 with bof and eof both true; otherwise it starts on
    // the first row with only bof set.
    m_cur = isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = isEmpty();
    if (notifying()) {
        emit dataChanged();
        emit stateChanged(m_state);
        emit currentChanged();
    }
    call(afterOpen);
    if (!isEmpty())
        call(afterScroll);
}

void Query::open() {
    if (!beginOpen())
        return;
    Database &db = requireDatabase();
    // Copied before running, so the opened lines are exactly those that were sent.
    const QStringList lines = m_sql;
    finishOpen(db, db.run(parsed(), boundParams(), m_plan), lines);
}

void Query::open(Pipeline &pipeline) {
    if (!beginOpen())
        return;
    Database &db = requireDatabase();
    if (&db != &pipeline.database())
        throw Error(QStringLiteral("%1: The pipeline runs on another database").arg(who()));
    // The answer arrives when the pipeline sends. The QPointer checks skip finishOpen if the query
    // or database was destroyed meanwhile, and until then the query stays inactive.
    QPointer<Query> self(this);
    QPointer<Database> on(&db);
    const QStringList lines = m_sql;
    db.queue(
        parsed(), boundParams(),
        [self, on, lines](std::shared_ptr<const Result> result) {
            if (self && on)
                self->finishOpen(*on, std::move(result), lines);
        },
        m_plan);
}

void Query::close() {
    if (!isActive())
        return;
    // Runs while the rows and fields can still be read.
    call(beforeClose);
    m_state = State::Inactive;
    m_buffer.clear();
    m_modified = false;
    m_store.reset(nullptr, 0);
    deactivateFields();
    m_cur = -1;
    m_bof = m_eof = true;
    if (m_openOn) {
        m_openOn->unregisterDataSet(this);
        m_openOn = nullptr;
    }
    if (notifying()) {
        emit dataChanged();
        emit stateChanged(m_state);
        emit currentChanged();
    }
    call(afterClose);
}

int Query::execSQL() {
    const ParsedSql &sql = parsed();
    if (sql.isBlank())
        throw Error(QStringLiteral("%1: No SQL statement").arg(who()));
    const std::unique_ptr<Result> result = requireDatabase().run(sql, boundParams(), m_plan);
    m_rowsAffected = result->rowsAffected();
    // The count is narrowed to int for the return; the full value stays in m_rowsAffected.
    return int(m_rowsAffected);
}

void Query::queueSQL() {
    const ParsedSql &sql = parsed();
    if (sql.isBlank())
        throw Error(QStringLiteral("%1: No SQL statement").arg(who()));
    // -1 means the count is not yet known; the callback sets it when the answer comes.
    m_rowsAffected = -1;
    QPointer<Query> self(this);
    requireDatabase().queue(sql, boundParams(), [self](std::shared_ptr<const Result> result) {
        if (self)
            self->m_rowsAffected = result->rowsAffected();
    });
}

void Query::refresh() {
    checkActive();
    checkBrowseMode();
    // Resetting the store would lose cached changes, so refresh refuses while any are pending.
    if (updatesPending())
        throw Error(QStringLiteral("%1: Cannot refresh with pending updates").arg(who()));
    call(beforeRefresh);
    // A dataset built from field definitions has nothing to rerun; only the hooks run.
    if (!parsed().isBlank()) {
        Database &db = requireDatabase();
        std::shared_ptr<const Result> result = db.run(parsed(), boundParams(), m_plan);
        if (!result->hasRows())
            throw Error(QStringLiteral("%1: The statement returns no rows").arg(who()));
        // Keeps the cursor by position, clamped: at row 5 with a new result of 3 rows, it lands on
        // row 2.
        const int keep = m_cur;
        m_openedLines = m_sql;
        buildFields(result.get());
        m_store.reset(result, fieldCount());
        m_generation = nextGeneration();
        m_cur = isEmpty() ? -1 : qBound(0, keep, recordCount() - 1);
        m_bof = m_eof = isEmpty();
        if (notifying()) {
            emit dataChanged();
            emit currentChanged();
        }
    }
    call(afterRefresh);
}

void Query::checkActive() const {
    if (!isActive())
        throw Error(
            QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(who()));
}

void Query::checkCanModify() const {
    if (m_readOnly)
        throw Error(QStringLiteral("%1: Cannot modify a read-only dataset").arg(who()));
}

void Query::checkBrowseMode() {
    if (!isEditing())
        return;
    // Leaving edit mode posts a modified buffer, which may throw, and cancels an untouched one. So
    // moving the cursor saves edits implicitly.
    if (m_modified)
        post();
    else
        cancel();
}

// Does no active or browse-mode check; its callers do those first.
void Query::scrollTo(int index) {
    call(beforeScroll);
    m_cur = isEmpty() ? -1 : qBound(0, index, recordCount() - 1);
    m_bof = m_eof = isEmpty();
    if (notifying())
        emit currentChanged();
    call(afterScroll);
}

void Query::first() {
    checkActive();
    checkBrowseMode();
    call(beforeScroll);
    m_cur = isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = isEmpty();
    if (notifying())
        emit currentChanged();
    call(afterScroll);
}

void Query::last() {
    checkActive();
    checkBrowseMode();
    call(beforeScroll);
    // On an empty dataset this gives -1; eof is always set, and bof only when empty.
    m_cur = recordCount() - 1;
    m_eof = true;
    m_bof = isEmpty();
    if (notifying())
        emit currentChanged();
    call(afterScroll);
}

int Query::moveBy(int distance) {
    checkActive();
    checkBrowseMode();
    call(beforeScroll);
    // Already at eof moving forward, or at bof moving back, returns 0 without moving or running
    // afterScroll.
    if (distance == 0 || (distance > 0 && m_eof) || (distance < 0 && m_bof))
        return 0;
    m_bof = m_eof = false;
    if (isEmpty()) {
        m_bof = m_eof = true;
    } else {
        // Computed in 64 bits so a large distance cannot overflow. With 10 rows at 8, moveBy(5)
        // targets 13, is clamped to 9, sets eof and returns 1.
        qint64 target = qint64(m_cur) + distance;
        if (target >= recordCount()) {
            target = recordCount() - 1;
            m_eof = true;
        } else if (target < 0) {
            target = 0;
            m_bof = true;
        }
        distance = int(target - m_cur);
        m_cur = int(target);
    }
    if (notifying())
        emit currentChanged();
    call(afterScroll);
    return distance;
}

void Query::setRecNo(int recNo) {
    checkActive();
    checkBrowseMode();
    // Record numbers are 1-based; the cursor is 0-based.
    scrollTo(recNo - 1);
}

Field &Query::field(int index) {
    if (index < 0 || index >= fieldCount())
        throw Error(QStringLiteral("%1: Field index %2 out of range").arg(who()).arg(index));
    return *m_fields[size_t(index)];
}

Field &Query::fieldByName(const QString &name) {
    if (Field *found = findField(name))
        return *found;
    throw Error(QStringLiteral("%1: Field '%2' not found").arg(who(), name));
}

Field *Query::findField(const QString &name) const {
    // Screens and grids ask by the same spellings again and again (a grid
    // for every cell it draws): each spelling is folded once per field set.
    const auto known = m_fieldsAsAsked.constFind(name);
    if (known != m_fieldsAsAsked.cend())
        return known.value();
    // Trimmed and lowercased, so " Name" finds the field "name". Misses are cached too, as null.
    Field *field = m_fieldsByName.value(name.trimmed().toLower(), nullptr);
    m_fieldsAsAsked.insert(name, field);
    return field;
}

QList<Field *> Query::fields() const {
    return QList<Field *>(m_fields.begin(), m_fields.end());
}

QStringList Query::fieldNames() const {
    QStringList names;
    for (const Field *field : m_fields)
        names << field->fieldName();
    return names;
}

QVariant Query::valueAt(int row, int fieldIndex) const {
    if (row < 0 || row >= recordCount() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    // The row being edited shows its buffer, so views see values that are not yet posted.
    if (row == m_cur && isEditing())
        return m_buffer.value(fieldIndex);
    return m_store.value(m_store.idAt(row), fieldIndex);
}

QVariant Query::currentValue(int index) const {
    if (m_cur < 0)
        return {};
    if (isEditing())
        return m_buffer.value(index);
    return m_store.value(m_store.idAt(m_cur), index);
}

QVariant Query::currentOldValue(int index) const {
    // A row being inserted has no old values.
    if (m_cur < 0 || m_state == State::Insert)
        return {};
    return m_store.oldValue(m_store.idAt(m_cur), index);
}

void Query::setCurrentValue(Field &field, const QVariant &value) {
    if (!isEditing())
        throw Error(QStringLiteral("%1: Dataset not in edit or insert mode").arg(who()));
    // Refuses fields of another query and fields left inactive by a close or reopen.
    if (field.m_index < 0 || field.m_dataSet != this)
        throw Error(QStringLiteral("%1: Field '%2' is not in use").arg(who(), field.fieldName()));
    if (field.isReadOnly())
        throw Error(
            QStringLiteral("%1: Field '%2' cannot be modified").arg(who(), field.fieldName()));
    m_buffer[field.m_index] = value;
    m_modified = true;
    // recordChanged is emitted before onChange runs; onChange may set other fields, which
    // re-enters this method.
    if (notifying())
        emit recordChanged(&field);
    if (field.onChange)
        field.onChange(field);
}

void Query::edit() {
    checkActive();
    if (isEditing())
        return;
    // Editing an empty dataset starts an insert instead.
    if (isEmpty()) {
        insert();
        return;
    }
    checkCanModify();
    call(beforeEdit);
    m_buffer = m_store.values(m_store.idAt(m_cur));
    m_state = State::Edit;
    m_modified = false;
    if (notifying())
        emit stateChanged(m_state);
    call(afterEdit);
}

void Query::insert() {
    startInsert(false);
}

void Query::append() {
    startInsert(true);
}

void Query::startInsert(bool atEnd) {
    checkActive();
    checkBrowseMode();
    checkCanModify();
    call(beforeInsert);
    call(beforeScroll);
    const int before = m_cur;
    // Insert puts the row at the cursor, or at 0 when the dataset is empty (m_cur is -1); append
    // puts it after the last row.
    const int position = atEnd ? recordCount() : qMax(m_cur, 0);
    if (notifying())
        emit rowAboutToBeInserted(position);
    // The row exists in the store before onNewRecord runs, so that handler can fill the buffer
    // through the fields.
    m_store.insertRow(position);
    m_positionBeforeInsert = before;
    m_cur = position;
    m_buffer = QVector<QVariant>(fieldCount());
    m_state = State::Insert;
    m_bof = m_eof = false;
    if (notifying())
        emit rowInserted(position);
    try {
        call(onNewRecord);
    } catch (...) {
        if (notifying())
            emit rowAboutToBeRemoved(position);
        m_store.discardRow(position);
        m_buffer.clear();
        m_state = State::Browse;
        m_cur = isEmpty() ? -1 : qBound(0, before, recordCount() - 1);
        m_bof = m_eof = isEmpty();
        if (notifying())
            emit rowRemoved(position);
        throw;
    }
    // Values set by onNewRecord do not count as changes. A row left otherwise untouched is
    // cancelled by checkBrowseMode rather than posted.
    m_modified = false;
    if (notifying()) {
        emit stateChanged(m_state);
        emit currentChanged();
    }
    call(afterInsert);
    call(afterScroll);
}

UpdateApplier Query::applier() {
    // Field names in the update statements resolve to current column indexes, or to -1 when
    // unknown.
    return UpdateApplier(*m_updateObject, requireDatabase(),
                         {[this](const QString &name) {
                              const Field *field = findField(name);
                              return field ? field->index() : -1;
                          },
                          &m_params, m_blankAsNull, who()});
}

void Query::post() {
    checkActive();
    if (!isEditing())
        return;
    call(beforePost);
    const int id = m_store.idAt(m_cur);
    const bool inserting = m_state == State::Insert;
    if (m_cachedUpdates) {
        m_store.cache(m_cur, m_buffer, inserting);
    } else {
        // Without an update object, a post outside cached mode changes only the store.
        if (m_updateObject) {
            try {
                applier().write(
                    inserting ? UpdateSQL::Kind::Insert : UpdateSQL::Kind::Modify, m_buffer,
                    inserting ? QVector<QVariant>(fieldCount()) : m_store.oldValues(id));
            } catch (const DatabaseError &e) {
                // A value the server refused is told by its field's caption.
                throwFieldRefusal(e, *this);
            }
        }
        // The store takes the buffer only after the write. An exception out of the write leaves
        // the state, buffer and store as they were.
        m_store.commit(id, m_buffer);
    }
    m_state = State::Browse;
    m_buffer.clear();
    m_modified = false;
    if (notifying()) {
        emit rowUpdated(m_cur);
        emit stateChanged(m_state);
    }
    call(afterPost);
}

void Query::cancel() {
    checkActive();
    if (!isEditing())
        return;
    call(beforeCancel);
    const bool inserting = m_state == State::Insert;
    const int position = m_cur;
    // Back in browse before the row's removal is announced: a view that
    // moves its current row away from the row going must not cancel again.
    m_state = State::Browse;
    m_buffer.clear();
    m_modified = false;
    if (inserting) {
        if (notifying())
            emit rowAboutToBeRemoved(position);
        m_store.discardRow(position);
        // Returns to the row that was current before the insert, clamped to the remaining rows.
        m_cur = isEmpty() ? -1 : qBound(0, m_positionBeforeInsert, recordCount() - 1);
        m_bof = m_eof = isEmpty();
    }
    if (notifying()) {
        if (inserting)
            emit rowRemoved(position);
        else
            emit rowUpdated(position);
        emit stateChanged(m_state);
        emit recordChanged(nullptr);
        if (inserting)
            emit currentChanged();
    }
    call(afterCancel);
}

void Query::remove() {
    checkActive();
    // Deleting a row that is still being inserted only cancels the insert.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (isEmpty())
        throw Error(
            QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(who()));
    checkCanModify();
    call(beforeDelete);
    call(beforeScroll);
    const int position = m_cur;
    const int id = m_store.idAt(position);
    // The database delete comes before the row leaves the store, so if it throws the row remains.
    if (!m_cachedUpdates && m_updateObject)
        applier().write(UpdateSQL::Kind::Delete, m_store.values(id), m_store.oldValues(id));
    if (notifying())
        emit rowAboutToBeRemoved(position);
    if (m_cachedUpdates)
        m_store.cacheDelete(position);
    else
        m_store.erase(position);
    const bool wasEditing = isEditing();
    m_state = State::Browse;
    m_buffer.clear();
    m_modified = false;
    // The cursor moves to the row that took the deleted row's place, or to the new last row:
    // deleting position 4 of 5 leaves the cursor on 3.
    m_cur = isEmpty() ? -1 : qMin(position, recordCount() - 1);
    m_bof = m_eof = isEmpty();
    if (notifying()) {
        emit rowRemoved(position);
        if (wasEditing)
            emit stateChanged(m_state);
        emit currentChanged();
    }
    call(afterDelete);
    call(afterScroll);
}

void Query::setCachedUpdates(bool cached) {
    if (cached == m_cachedUpdates)
        return;
    // Switching modes with changes pending would leave them handled by the wrong path, so it is
    // refused.
    if (updatesPending())
        throw Error(QStringLiteral("%1: Cannot switch cached updates while updates are pending")
                        .arg(who()));
    m_cachedUpdates = cached;
}

void Query::addFieldCaptions(const FieldCaptions *captions) {
    if (captions && !m_captions.contains(captions))
        m_captions.append(captions);
}

void Query::removeFieldCaptions(const FieldCaptions *captions) {
    m_captions.removeAll(captions);
}

QString Query::fieldCaption(const Field &field) const {
    // Caption sources are tried in the order added; the first non-blank caption wins.
    for (const FieldCaptions *captions : m_captions) {
        const QString caption = captions->captionOf(field).trimmed();
        if (!caption.isEmpty())
            return caption;
    }
    return {};
}

void Query::applyUpdates() {
    checkActive();
    // The current edit is posted or cancelled first, so a modified row takes part in the apply.
    checkBrowseMode();
    if (!updatesPending() || !m_updateObject)
        return;
    try {
        applier().apply(m_store);
    } catch (const DatabaseError &e) {
        throwFieldRefusal(e, *this);
    }
}

void Query::commitUpdates() {
    checkActive();
    // A record still being edited stays in edit: it was not applied.
    m_store.commitPending();
}

void Query::cancelUpdates() {
    checkActive();
    if (isEditing())
        cancel();
    if (!updatesPending())
        return;
    // Tracks the current row by id, because positions shift when cached inserts vanish or
    // deletions return. If that row itself vanished, the old position is kept, clamped.
    const int id = m_cur >= 0 ? m_store.idAt(m_cur) : -1;
    m_store.cancelPending();
    const int position = id >= 0 ? m_store.positionOf(id) : -1;
    m_cur = isEmpty() ? -1 : qBound(0, position >= 0 ? position : m_cur, recordCount() - 1);
    m_bof = m_eof = isEmpty();
    if (notifying()) {
        emit dataChanged();
        emit currentChanged();
    }
}

Query::UpdateStatus Query::updateStatus() const {
    if (m_cur < 0)
        return UpdateStatus::Unmodified;
    switch (m_store.changeOf(m_store.idAt(m_cur))) {
    case RowStore::Change::Modified:
        return UpdateStatus::Modified;
    case RowStore::Change::Inserted:
        return UpdateStatus::Inserted;
    case RowStore::Change::Deleted:
        return UpdateStatus::Deleted;
    case RowStore::Change::None:
        break;
    }
    return UpdateStatus::Unmodified;
}

Bookmark Query::bookmark() const {
    if (m_cur < 0)
        return {};
    // The record number is stored 1-based, alongside the row id and generation.
    return {m_generation, m_store.idAt(m_cur), m_cur + 1};
}

bool Query::bookmarkValid(const Bookmark &bookmark) const {
    if (bookmark.isNull() || !isActive())
        return false;
    // In the same generation, the row id must still be in the store. From an older one, only the
    // record number is checked, so the bookmark lands on the same position in the new result.
    if (bookmark.generation == m_generation)
        return m_store.positionOf(bookmark.rowId) >= 0;
    return bookmark.recNo >= 1 && bookmark.recNo <= recordCount();
}

void Query::gotoBookmark(const Bookmark &bookmark) {
    checkActive();
    checkBrowseMode();
    if (!bookmarkValid(bookmark))
        throw Error(QStringLiteral("%1: Record not found").arg(who()));
    const int position = bookmark.generation == m_generation ? m_store.positionOf(bookmark.rowId)
                                                             : bookmark.recNo - 1;
    scrollTo(position);
}

QList<Field *> Query::fieldList(const QString &names) const {
    QList<Field *> out;
    // Names are separated by semicolons, and empty pieces are skipped: "id;;name" gives two
    // fields.
    for (const QString &name : names.split(u';', Qt::SkipEmptyParts)) {
        Field *field = findField(name);
        if (!field)
            throw Error(QStringLiteral("%1: Field '%2' not found").arg(who(), name.trimmed()));
        out << field;
    }
    return out;
}

int Query::findRow(const QList<Field *> &fields, const QVariantList &keys,
                   LocateOptions options) const {
    if (fields.isEmpty() || fields.size() != keys.size())
        throw Error(QStringLiteral("%1: Locate needs one value per field").arg(who()));
    QVariantList wanted;
    for (int i = 0; i < fields.size(); ++i) {
        // Keys are converted to each field's type before the scan. String fields compare as text,
        // and a null key stays null.
        try {
            if (fields[i]->dataType() == FieldType::String)
                wanted << (valuetext::isNull(keys[i]) ? QVariant() : QVariant(keys[i].toString()));
            else
                wanted << valuetext::coerce(keys[i], fields[i]->dataType(), fields[i]->fieldName());
        } catch (const Error &) {
            return -1; // a value the field cannot hold matches no row
        }
    }
    // A linear scan that returns the first matching row.
    for (int row = 0; row < recordCount(); ++row) {
        bool match = true;
        for (int i = 0; i < fields.size() && match; ++i)
            match = sameValue(valueAt(row, fields[i]->index()), wanted[i], fields[i]->dataType(),
                              options);
        if (match)
            return row;
    }
    return -1;
}

bool Query::locate(const QString &fieldNames, const QVariant &values, LocateOptions options) {
    checkActive();
    checkBrowseMode();
    const QList<Field *> fields = fieldList(fieldNames);
    // A single field given a QVariantList uses the list's elements as its keys.
    const QVariantList keys = fields.size() > 1 || values.typeId() == QMetaType::QVariantList
                                  ? values.toList()
                                  : QVariantList{values};
    const int row = findRow(fields, keys, options);
    if (row < 0)
        return false;
    scrollTo(row);
    return true;
}

QVariant Query::lookup(const QString &keyFields, const QVariant &keyValues,
                       const QString &resultFields) const {
    checkActive();
    const QList<Field *> fields = fieldList(keyFields);
    const QVariantList keys = fields.size() > 1 || keyValues.typeId() == QMetaType::QVariantList
                                  ? keyValues.toList()
                                  : QVariantList{keyValues};
    const QList<Field *> results = fieldList(resultFields);
    // Does not move the cursor or leave edit mode, so a row being edited is compared on its buffer
    // values.
    const int row = findRow(fields, keys, {});
    if (row < 0)
        return {};
    // One result field gives a plain value; several give a list in the order they were named.
    if (results.size() == 1)
        return valueAt(row, results.first()->index());
    QVariantList out;
    for (const Field *field : results)
        out << valueAt(row, field->index());
    return out;
}

void Query::enableControls() {
    // Extra enable calls are ignored. Only the call that balances the last disable emits, so views
    // refresh once.
    if (m_disabled == 0 || --m_disabled > 0)
        return;
    emit dataChanged();
    emit stateChanged(m_state);
    emit currentChanged();
}

} // namespace plat
