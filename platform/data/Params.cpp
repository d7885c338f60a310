/*
 * Keeps a statement's parameters as owned objects in order. Each parameter keeps its address
 * across rebuild and clearValues, so references held elsewhere remain usable. Names are matched
 * case-insensitively.
 */
#include "Params.h"

#include "app/Error.h"

#include <algorithm>

namespace plat {

Param *Params::findParam(const QString &name) {
    for (auto &param : m_items) {
        if (param->name().compare(name, Qt::CaseInsensitive) == 0)
            return param.get();
    }
    return nullptr;
}

const Param *Params::findParam(const QString &name) const {
    // The const overload reuses the non-const search and does not modify anything.
    return const_cast<Params *>(this)->findParam(name);
}

// Unlike findParam, a missing name throws instead of returning null.
Param &Params::paramByName(const QString &name) {
    if (Param *param = findParam(name))
        return *param;
    throw Error(QStringLiteral("Parameter '%1' not found").arg(name));
}

QStringList Params::names() const {
    QStringList out;
    for (const auto &param : m_items)
        out << param->name();
    return out;
}

void Params::rebuild(const QStringList &names) {
    std::vector<std::unique_ptr<Param>> items;
    items.reserve(size_t(names.size()));
    for (const QString &name : names) {
        auto kept = std::find_if(m_items.begin(), m_items.end(), [&](const auto &p) {
            // Each matched entry is moved out and leaves a null pointer, which this test skips. A
            // name listed twice therefore gets a fresh Param the second time.
            return p && p->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (kept != m_items.end()) {
            // The object itself stays, so references taken earlier stay good.
            items.push_back(std::move(*kept));
        } else {
            items.push_back(std::make_unique<Param>(name));
        }
    }
    // Parameters not taken into the new list are destroyed here.
    m_items = std::move(items);
}

// Parameters with no namesake in other keep their current values.
void Params::assignValues(const Params &other) {
    for (auto &param : m_items) {
        if (const Param *source = other.findParam(param->name()))
            param->assign(*source);
    }
}

void Params::clearValues() {
    // Assigning a fresh Param over the old object resets value, bound state, data type and secret
    // flag while the address stays the same.
    for (auto &param : m_items)
        *param = Param(param->name());
}

} // namespace plat
