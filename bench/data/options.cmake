# CachedLookup reads through the player's service, which is the game's.
target_link_libraries(${target} PRIVATE PkgConfig::sqlite3 qoxa_game)
