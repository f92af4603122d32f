# The one way the shell test scripts wait (source this file): for a state, never for a time.

# wait_for SECONDS COMMAND...: until the command succeeds; status 2 from it means it never will.
# The limit only keeps a broken run from hanging.
wait_for() {
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ $? -ne 2 ] && ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}
