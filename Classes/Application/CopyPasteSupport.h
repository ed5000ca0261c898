#pragma once
// The building, its room surfaces, the item factory and the plan view as the copy descriptions
// and the copy-paste manager see them (ICPBuilding).

struct ICPBuilding;
ICPBuilding& applicationCPBuilding();
