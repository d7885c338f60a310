#pragma once

#include <QtGlobal>
#include <functional>

namespace plat {

class Database;

// The statements of one user action that do not depend on each other's
// answers, sent together. While a pipeline is open on a database, what is
// queued on it (Database::queue, Query::queueSQL, Query::open(Pipeline &))
// waits, and travels in one round trip (libpq's pipeline mode) with the
// next statement that needs an answer, or at send(). A failing statement
// stops those after it in its round trip and, outside a transaction,
// undoes those before it as well (they form one implicit transaction); its
// error is thrown by whatever sent it. Leaving the scope without send()
// drops what still waits, as a transaction scope left without commit()
// rolls back. Pipelines may nest; the outermost one ends the waiting.
//
// Transaction commands travel too: BEGIN waits at the head of the next
// round trip (what waited before it goes first, on its own, so that it
// never joins the transaction), SAVEPOINT and RELEASE SAVEPOINT wait in
// their place, and COMMIT sends what waits with it and answers at once.
// ROLLBACK and ROLLBACK TO SAVEPOINT send what waits, then run on their own.
class Pipeline {
public:
    explicit Pipeline(Database &database);
    ~Pipeline();
    Pipeline(const Pipeline &) = delete;
    Pipeline &operator=(const Pipeline &) = delete;

    Database &database() const { return m_database; }
    // Sends what waits now; throws the first failure, after every
    // statement before it has had its answer.
    void send();
    // As send(), running meanwhile (when given) once the statements are on their way
    // and before their answers are taken: the client's own work overlaps
    // the server's. No statement of the database may begin inside it (it
    // is refused); what it throws is thrown after the answers reached
    // their statements, before any failure of theirs.
    void send(const std::function<void()> &meanwhile);

private:
    Database &m_database;
    bool m_sent = false;
    int m_uncaught;
};

} // namespace plat
