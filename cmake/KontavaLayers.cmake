# The rank of every library of the program. A library links only libraries of a lower rank
# (kontava_check_layering fails the configure otherwise), so the logic lies below every window
# and each subsystem below those that use it. A new library takes its place here.

# Logic: Qt Core/Gui at most.
kontava_rank(0 ovsetts)
kontava_rank(10 platform_db platform_shell platform_files platform_prompts platform_mail platform_report)
kontava_rank(20 platform_dbsettings platform_recordview platform_report_db platform_prompts_scripted)
# The program's core: settings and program-wide state, the connection, the schema upgrade.
kontava_rank(30 shell)
kontava_rank(40 records entries shell_reports shell_maintenance shell_settings_save)
kontava_rank(50 vouchers vouchers_journal accounts)
kontava_rank(60 vouchers_templates vouchers_older statements)

# Windows.
kontava_rank(100 platform_prompts_ui platform_report_ui platform_widgets)
kontava_rank(110 shell_dialogs)
kontava_rank(120 shell_about shell_reportdialogs_ui shell_maintenance_ui vouchers_entry_widgets)
kontava_rank(130 accounts_ui vouchers_journal_ui vouchers_templates_ui)
kontava_rank(140 vouchers_ui vouchers_older_ui statements_ui)
kontava_rank(150 statements_older_ui settingswindow)
# The main window opens everything else.
kontava_rank(160 mainwindow)
