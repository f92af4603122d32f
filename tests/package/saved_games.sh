# Saved games for the package tests (source this file): the example game and a broken copy,
# and the colour each cell of the example's player grid shows on the board.

# write_example_game FILE: 37 moves after 0.0123 days, the solution bank picture 1, columns 1 to 3
# solved, some cells of columns 4 and 5 filled and marked; CR LF after every line.
write_example_game() {
    printf '%s\r\n' 37 ' 1.23000000000000E-0002' \
        0010000000 0111000000 0101111100 0111011111 0000010101 \
        0000010100 0111011111 0101111101 0111000000 0010000000 \
        0010000000 0111000000 0101111100 2111211000 2220000000 \
        0000000000 0000000000 0000000000 0000000000 0000000000 >"$1"
}

# write_broken_game FILE: the example with a letter in its fourth grid line, which the load refuses
# ("'x' is not a valid integer value.") before anything of the running game changes.
write_broken_game() {
    write_example_game "$1"
    sed -i '6s/^0111011111/011x011111/' "$1"
}

# The centre colour of each cell in the example's player grid, column by column, rows 1 to 10:
# a filled cell is orange, a marked one has a red dot, an empty one is white.
example_cell_colours() {
    sed -n '13,22p' <(write_example_game /dev/stdout) | tr -d '\r' | while read -r column; do
        local row
        for ((row = 0; row < 10; ++row)); do
            case ${column:row:1} in
            1) printf 'FFC000 ' ;;
            2) printf 'FF0000 ' ;;
            *) printf 'FFFFFF ' ;;
            esac
        done
    done
    echo
}
