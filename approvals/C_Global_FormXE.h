#pragma once

#include "C_Global_Form5.h"
#include "data/UpdateSQL.h"
#include "windows/Glyphs.h"

#include <QFlags>
#include <QHash>
#include <QStringList>

class QKeyEvent;

namespace plat {
class Query;
class ToolButton;
} // namespace plat

// How a field takes part in writing its dataset's changes: written by
// inserts and updates, compared in the WHERE of updates and deletes, part
// of the key.
enum class TUpdateFlag { InUpdate = 0x1, InWhere = 0x2, InKey = 0x4 };
Q_DECLARE_FLAGS(TUpdateFlags, TUpdateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TUpdateFlags)

// The update statements of a dataset on its update table, made from its
// fields' update marks: every field of the result is written and compared
// until marked otherwise (SetFlagKey, SetFlagField), and the statements are
// rebuilt whenever the marks change.
class TUpdateTableXE : public plat::UpdateSQL {
    Q_OBJECT
public:
    TUpdateTableXE(plat::Query *dataSet, const QString &table);

    QString table() const { return m_table; }
    TUpdateFlags flags(const QString &field) const;
    void setFlags(const QString &field, TUpdateFlags flags);
    // Several fields' marks at once, the statements rebuilt once.
    void setFlags(const QHash<QString, TUpdateFlags> &marks);
    // The statements for the dataset's current fields and their marks.
    void rebuild();

private:
    plat::Query *m_dataSet;
    QString m_table;
    QHash<QString, TUpdateFlags> m_flags;
};

// The window base of the library: a single-border window centred on the
// screen, keys seen first, a white toolbar whose buttons (70 x 26) show
// their glyph above a bold navy caption.
class TCF_Global_FormXE : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TCF_Global_FormXE(QWidget *parent = nullptr);

    QWidget *Template_Separator1;

    // Enter moves to the next control; in a plain data grid it moves to
    // the next column, from the last one back to the first.
    virtual bool FormKeyPress(QObject *sender, QKeyEvent *key);

    // The field named in Keys identifies the dataset's rows: it is written,
    // compared and the key; every other field is no longer compared.
    void SetFlagKey(plat::Query &DataSet, const QStringList &Keys);
    // Each named field gets exactly Flags (none: never written).
    void SetFlagField(plat::Query &DataSet, const QStringList &Field, TUpdateFlags Flags);

protected:
    // A toolbar button of the framework, after the last control or before
    // the control given.
    plat::ToolButton *addToolButton(const QString &name, const QString &caption,
                                    const QString &hint, plat::Glyph glyph,
                                    QWidget *before = nullptr);
};
