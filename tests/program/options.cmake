add_dependencies(${target} qoxa)
