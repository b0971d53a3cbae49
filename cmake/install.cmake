# The product, and apart from it what stands in for a laboratory's board and dispatcher.
install(TARGETS svpcdig RUNTIME DESTINATION bin LIBRARY DESTINATION bin ARCHIVE DESTINATION lib)
install(TARGETS ImbSivo LIBRARY DESTINATION bin)
install(DIRECTORY include/sivo DESTINATION include)
install(FILES $<TARGET_FILE:ifc18> $<TARGET_FILE:sivoapi> DESTINATION standins)
