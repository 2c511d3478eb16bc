# The .deb package (make package). Library dependencies come from dpkg-shlibdeps; what the
# libraries only recommend but the program cannot start without is listed by hand: Qt loads its
# window-system plugins at run time, and libqt6gui6 merely recommends qt6-qpa-plugins.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Velmora developers <velmora@example.org>")
# Also in packaging/debian/copyright and changelog.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "composes hydroponic nutrient solutions from fertilizers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The summary above is the first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velmora keeps reference books of chemical elements, fertilizers and crops with
their target concentrations, and computes the mg/l of every element that a
list of fertilizer doses in g/l gives, beside the crop's targets.
.
The package holds the programs velmora-2.0 (with the dose solver, the stock
solutions A/B, an EC estimate and a printed recipe), 1.0 and
the earlier editions 0.9, 0.8 and 0.7, the launcher velmora that starts them in the data folder ~/Velmora
and offers to create its base.mdb, the tool velmora-newbase that makes a
folder's base.mdb with the starter reference data, and that starter database.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The grids' column widths are made for Liberation Sans's metrics: in a wider font results are cut.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
# Yes, No and Cancel in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
