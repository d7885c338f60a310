/*
 * Implements the pipeline scope using a counter kept on Database. Each Pipeline raises
 * m_pipelines. Only the destructor that brings it to zero, with statements still queued, drops
 * them, and it warns only when send() never ran and no exception is unwinding.
 */
#include "Pipeline.h"

#include "Database.h"

#include <QLoggingCategory>
#include <exception>

namespace plat {

namespace {
Q_LOGGING_CATEGORY(lcPipeline, "plat.data.pipeline", QtWarningMsg)
}

Pipeline::Pipeline(Database &database)
    : m_database(database), m_uncaught(std::uncaught_exceptions()) {
    ++m_database.m_pipelines;
}

Pipeline::~Pipeline() {
    if (--m_database.m_pipelines > 0 || m_database.m_queued.empty())
        return;
    // A higher uncaught-exception count than at construction means the scope is being left by an
    // exception, which already reports the failure, so no warning is logged.
    if (!m_sent && std::uncaught_exceptions() == m_uncaught)
        qCWarning(lcPipeline) << m_database.m_queued.size()
                              << "statement(s) dropped: a pipeline ended without send()";
    m_database.dropQueued();
}

void Pipeline::send() {
    m_sent = true;
    m_database.sendQueued();
}

void Pipeline::send(const std::function<void()> &meanwhile) {
    m_sent = true;
    m_database.sendQueuedMeanwhile(meanwhile);
}

} // namespace plat
