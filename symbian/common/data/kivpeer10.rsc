KIVRSC 663D2
# The toolkit's resource file: the texts of the display's own commands.
2 Close
3 Windows
4 Window
6 Exit
