#pragma once
// The plan's material drop meets the document's scene here, above both.

class IPlanMaterialHits;

IPlanMaterialHits& applicationPlanMaterialHits();
