#pragma once
// The providers of the transactions layer: the accessor registry, the undo records and commands, copy-paste descriptions.
// Called by the composition root (connectServices), lowest layer first.

void connectTransactionsServices();
