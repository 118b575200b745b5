add_dependencies(${target} qoxa-databuild)
