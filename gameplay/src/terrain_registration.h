#pragma once
// The terrain's part of RegisterGameplayComponents: the terrain, navigation and path components
// and the level data classes.
void RegisterTerrainComponents();
