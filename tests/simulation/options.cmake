add_dependencies(${target} app-db art)
