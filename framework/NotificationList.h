#pragma once

#include <QList>
#include <QString>
#include <memory>

// A list of texts, each with the object it stands for: the notification
// classes keep their tags, attachments and entities this way. The objects
// are shared, so a notification built by the composer can refer to the
// composer's attachments and the caller's entities while each list keeps
// its own alive.
template <class T> struct ListItem {
    QString texto;
    std::shared_ptr<T> objeto;
};

template <class T> class ObjectList : public QList<ListItem<T>> {
public:
    void adicionar(const QString &texto, std::shared_ptr<T> objeto) {
        this->append(ListItem<T>{texto, std::move(objeto)});
    }
    // The position of the first entry with that text; -1 when none.
    int indexOf(const QString &texto, Qt::CaseSensitivity cs = Qt::CaseSensitive) const {
        for (int i = 0; i < this->size(); ++i)
            if (this->at(i).texto.compare(texto, cs) == 0)
                return i;
        return -1;
    }
};
