# Run by cpack once the packages are made (CPACK_POST_BUILD_SCRIPTS). CPack
# gives a package with libraries in /usr/lib a postinst and a postrm that
# call ldconfig, and leaves them out only for scripts of its own, which a
# library package has no use for: dpkg's ldconfig trigger (debian/triggers)
# is all it needs. So libpictavo1 is packed again without the two.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "/libpictavo1_[^/]*\\.deb$")
    continue()
  endif()
  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
  # Extracted as another user than root, the modes pass through the umask;
  # the package holds folders and plain files only (the libraries are not
  # executables).
  file(CHMOD_RECURSE ${tree}
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  execute_process(COMMAND dpkg-deb --root-owner-group --build ${tree} ${deb}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
