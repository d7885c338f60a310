#pragma once

#include "Param.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace plat {

// The parameters of a statement, in order of first use in its text.
class Params {
public:
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    Param &at(int index) { return *m_items.at(size_t(index)); }
    const Param &at(int index) const { return *m_items.at(size_t(index)); }
    Param &operator[](int index) { return at(index); }

    // Names compare case-insensitively.
    Param *findParam(const QString &name);
    const Param *findParam(const QString &name) const;
    // Throws plat::Error "Parameter 'X' not found".
    Param &paramByName(const QString &name);
    QStringList names() const;

    // Takes a new list of names (the statement's text changed): parameters
    // whose names remain keep their values; the others are dropped.
    void rebuild(const QStringList &names);
    // Values of the parameters of the same name in other.
    void assignValues(const Params &other);
    // Every parameter back to "no value".
    void clearValues();

private:
    std::vector<std::unique_ptr<Param>> m_items;
};

} // namespace plat
