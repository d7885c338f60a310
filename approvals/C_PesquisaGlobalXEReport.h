#pragma once

#include "C_PesquisaGlobal5Report.h"

// The library's multi-select look-up: the generation-5 one on the library's
// connection, in a window of 584 x 419 centred on the desktop whose rows
// alternate between plain and light grey. Several ticked rows return every
// column of each, row after row. Every pick starts from an empty search
// text, and a search that leaves one row makes it the current row instead
// of choosing it, so nothing is chosen that the user did not see.
class TF_PesquisaGlobalXEReport : public TF_PesquisaGlobal5Report {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobalXEReport(QWidget *parent = nullptr);
    ~TF_PesquisaGlobalXEReport() override;

    // As the generation-5 Open; an error (a statement that cannot be
    // opened) is shown before none is returned.
    std::optional<QStringList> Open();

protected:
    QStringList resultado() override;
};

extern TF_PesquisaGlobalXEReport *F_PesquisaGlobalXEReport;
