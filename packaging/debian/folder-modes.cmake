# Run by cpack on the staged files before it packs them
# (CPACK_PRE_BUILD_SCRIPTS). Installing makes folders through the umask, so
# a strict one (077) would ship folders that no user may enter once dpkg has
# made them; a package's folders are 0755. Files get their modes from the
# install rules themselves.
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(entry IN ITEMS "${CPACK_TEMPORARY_DIRECTORY}" LISTS entries)
  if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
    file(CHMOD "${entry}" PERMISSIONS
      OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
