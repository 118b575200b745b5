add_dependencies(${target} qoxa qoxa-backend qoxa-writekill art app-db)
