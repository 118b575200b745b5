add_dependencies(${target} qoxa qoxa-backend art app-db)
