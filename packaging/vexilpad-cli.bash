# bash completion for vexilpad-cli: the commands, each command's options, the
# layout names, and for a file only those of the kind it takes.

# COMPREPLY: the files ending in one of the given extensions (either case) and
# the folders, or without an extension every file.
_vexilpad_cli_files()
{
    local cur=$1 extension
    shift
    compopt -o filenames 2>/dev/null
    if (($# == 0)); then
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
    fi
    mapfile -t COMPREPLY < <(
        for extension in "$@"; do
            compgen -f -X "!*.$extension" -- "$cur"
            compgen -f -X "!*.${extension^^}" -- "$cur"
        done
        compgen -d -- "$cur"
    )
}

_vexilpad_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev='' command='' option='' attached='' word i
    local commands='list export import render check help'
    # Options that take a value, as the next word or after "=".
    local valued='-o --layout --name --preceding --succeeding --assignment --header --attribute --newline --include --first-code --include-dir -I --define -D --undefine -U --text --scale'
    COMPREPLY=()

    # The command is the first word that is not an option or an option's
    # value; after "--" every word is a file.
    local ended=false
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $word == -- ]]; then
            ended=true
        elif [[ -n $command || $ended == true ]]; then
            continue
        elif [[ $word == -* || $word == = || ${COMP_WORDS[i - 1]} == = ]]; then
            continue
        elif [[ " $valued " != *" ${COMP_WORDS[i - 1]} "* ]]; then
            command=$word
        fi
    done

    # The option whose value is being written: "--layout by", "--layout=by"
    # (bash splits at "=" unless COMP_WORDBREAKS lacks it) or "--layout =".
    if ((COMP_CWORD > 0)); then
        prev=${COMP_WORDS[COMP_CWORD - 1]}
    fi
    if [[ $ended == true ]]; then
        :
    elif [[ $cur == --*=* ]]; then
        option=${cur%%=*}
        attached="$option="
        cur=${cur#*=}
    elif [[ $cur == = && $prev == --* ]]; then
        option=$prev
        cur=''
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        option=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ " $valued " == *" $prev "* ]]; then
        option=$prev
    fi

    case $option in
    --layout)
        COMPREPLY=($(compgen -W 'byte byte-code word code-data indexed' -P "$attached" -- "$cur"))
        return
        ;;
    --newline)
        COMPREPLY=($(compgen -W 'crlf lf' -P "$attached" -- "$cur"))
        return
        ;;
    --assignment)
        _vexilpad_cli_files "$cur" sea
        return
        ;;
    --header)
        _vexilpad_cli_files "$cur" h
        return
        ;;
    --include)
        _vexilpad_cli_files "$cur" h hpp
        return
        ;;
    --include-dir | -I)
        COMPREPLY=($(compgen -d -P "$attached" -- "$cur"))
        return
        ;;
    -D | -U)
        # A macro: nothing to offer.
        return
        ;;
    -o)
        case $command in
        export) _vexilpad_cli_files "$cur" c ;;
        import) _vexilpad_cli_files "$cur" chs ;;
        render) _vexilpad_cli_files "$cur" svg png ;;
        *) _vexilpad_cli_files "$cur" ;;
        esac
        return
        ;;
    --*)
        # A name, a text or a number: nothing to offer.
        return
        ;;
    esac

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--help --version' -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        fi
        return
    fi

    local options=''
    case $command in
    export) options='-o --layout --low-byte-first --name --preceding --succeeding --assignment --header --force --stdint --attribute --newline' ;;
    import) options='-o --layout --low-byte-first --name --first-code --include --include-dir --define --undefine --assignment' ;;
    render) options='-o --text --scale --join-dots' ;;
    check) options='--assignment --ascii' ;;
    help)
        COMPREPLY=($(compgen -W "${commands% help}" -- "$cur"))
        return
        ;;
    esac
    if [[ $cur == -* && $ended == false ]]; then
        COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
    elif [[ $command == import ]]; then
        # A C table or a plain list of numbers, in a file of any name.
        _vexilpad_cli_files "$cur"
    else
        _vexilpad_cli_files "$cur" chs
    fi
} && complete -F _vexilpad_cli vexilpad-cli
