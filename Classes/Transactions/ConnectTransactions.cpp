/*
 * Installs this layer's implementations in their seams, which is how code elsewhere reaches them
 * through interfaces alone. It has to run before the first use, such as the undo step that
 * cutSelection requests from ICPUndoDelete.
 */
#include "Classes/Transactions/ConnectTransactions.h"

#include "Classes/Transactions/AccessorServicesBridge.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/PropertiesDesc.h"
#include "Classes/Transactions/UndoEditorSeams.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Platform/Core/Seam.h"

void connectTransactionsServices()
{
    fw::Seam<IAccessorRegistry>::install(&transactionsAccessorRegistry());
    fw::Seam<IPropertyUndoRecords>::install(&transactionsPropertyUndoRecords());
    fw::Seam<IUndoCommands>::install(&transactionsUndoCommands());
    fw::Seam<ICPUndoDelete>::install(&transactionsCPUndoDelete());
    fw::Seam<ICPDescFactory>::install(&transactionsCPDescFactory());
}
