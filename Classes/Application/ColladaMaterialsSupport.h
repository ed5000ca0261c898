#pragma once

class IColladaMaterialConfigs;

// The document's material table for the Collada reader.
IColladaMaterialConfigs& applicationColladaMaterialConfigs();
