#include "C_PesquisaGlobalXE.h"

#include "U_Global_Library.h"
#include "data/Query.h"

TF_PesquisaGlobalXE *F_PesquisaGlobalXE = nullptr;

TF_PesquisaGlobalXE::TF_PesquisaGlobalXE(QWidget *parent) : TF_PesquisaGlobal5(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobalXE"));
    Query->setDatabase(Global_Library->DBXConnection);
    setClientSize(506, 360);
    // The size this dialog is given, grown only where its content needs more.
    setOpeningSize(plat::OpeningSize::Given);
}
